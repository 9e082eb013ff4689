/*
 * Implements one archive over four modes: loading from or storing into memory, or loading from or
 * storing into a file. A file archive puts a 1 MiB buffer in front of the stdio stream. Reads
 * refill that buffer, and large reads bypass it. Writes collect in it and are flushed when full.
 * The error flag m_failed stays set once raised, and every operation checks it first, so later
 * reads return nothing and later writes are dropped.
 */
#include "archive.h"

#include <algorithm>

namespace {

// A read needing at least this many more bytes bypasses the buffer, as does a write this large
// that does not fit.
constexpr size_t kFileBufferSize = 1 << 20;

} // namespace

// A null source gets size zero, so reads return 0 and AtEnd is true at once.
CArchive::CArchive(const uint8_t* data, size_t size)
    : m_mode(load), m_src(data), m_srcSize(data ? size : 0)
{
}

CArchive::CArchive() : m_mode(store) {}

CArchive::CArchive(const std::string& path, Mode mode)
    : CArchive(std::fopen(path.c_str(), mode == load ? "rb" : "wb"), mode)
{
}

CArchive::CArchive(std::FILE* stream, Mode mode) : m_mode(mode), m_file(stream)
{
    // Memory archives keep the default true; only this constructor can clear it, e.g. when fopen
    // failed and passed null.
    m_isOpen = m_file != nullptr;
    if (!m_isOpen)
        m_failed = true;
    else
        m_buffer.resize(kFileBufferSize);
}

CArchive::~CArchive()
{
    // The result is discarded here, so a file archive's write error shows only if the caller calls
    // Close or Failed first.
    Close();
}

void CArchive::FillBuffer()
{
    m_bufPos = 0;
    // A short count at end of file is not an error; only ferror marks failure.
    m_bufEnd = std::fread(m_buffer.data(), 1, m_buffer.size(), m_file);
    if (m_bufEnd < m_buffer.size() && std::ferror(m_file))
        m_failed = true;
}

bool CArchive::AtEnd() const
{
    if (m_mode != load)
        return false;
    if (m_failed)
        return true;
    if (!m_file)
        return m_srcPos == m_srcSize;
    // feof is set only after a read found the end. With a file of exactly 1 MiB, one fill takes
    // all of it, and AtEnd stays false until the next Read gets 0.
    return m_bufPos == m_bufEnd && std::feof(m_file);
}

size_t CArchive::Read(void* buffer, size_t n)
{
    if (m_mode != load || n == 0 || m_failed)
        return 0;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    if (!m_file) {
        const size_t got = std::min(n, m_srcSize - m_srcPos);
        if (got)
            std::memcpy(out, m_src + m_srcPos, got);
        m_srcPos += got;
        return got;
    }
    size_t done = 0;
    while (done < n) {
        if (m_bufPos == m_bufEnd) {
            // Large requests go straight into the caller's buffer.
            if (n - done >= m_buffer.size()) {
                const size_t got = std::fread(out + done, 1, n - done, m_file);
                if (got < n - done && std::ferror(m_file))
                    m_failed = true;
                return done + got;
            }
            FillBuffer();
            // Zero bytes filled means end of file; the partial count is returned.
            if (m_bufEnd == 0 || m_failed)
                break;
        }
        const size_t take = std::min(n - done, m_bufEnd - m_bufPos);
        std::memcpy(out + done, m_buffer.data() + m_bufPos, take);
        m_bufPos += take;
        done += take;
    }
    return done;
}

size_t CArchive::ReadAppend(std::vector<uint8_t>& out, size_t n)
{
    if (m_mode != load || n == 0 || m_failed)
        return 0;
    if (!m_file) {
        const size_t got = std::min(n, m_srcSize - m_srcPos);
        out.insert(out.end(), m_src + m_srcPos, m_src + m_srcPos + got);
        m_srcPos += got;
        return got;
    }
    size_t done = 0;
    while (done < n) {
        if (m_bufPos == m_bufEnd) {
            FillBuffer();
            if (m_bufEnd == 0 || m_failed)
                break;
        }
        const size_t take = std::min(n - done, m_bufEnd - m_bufPos);
        const uint8_t* at = m_buffer.data() + m_bufPos;
        out.insert(out.end(), at, at + take);
        m_bufPos += take;
        done += take;
    }
    return done;
}

bool CArchive::SkipIfEqual(const uint8_t* expected, size_t n)
{
    if (m_mode != load || m_failed)
        return false;
    if (!m_file) {
        if (m_srcSize - m_srcPos < n || std::memcmp(m_src + m_srcPos, expected, n) != 0)
            return false;
        m_srcPos += n;
        return true;
    }
    // Compares only bytes already buffered, without refilling; bytes that run past the buffer end
    // give false even when they match.
    if (m_bufEnd - m_bufPos < n || std::memcmp(m_buffer.data() + m_bufPos, expected, n) != 0)
        return false;
    m_bufPos += n;
    return true;
}

void CArchive::Write(const void* buffer, size_t n)
{
    if (m_mode != store || n == 0 || m_failed)
        return;
    const uint8_t* in = static_cast<const uint8_t*>(buffer);
    if (!m_file) {
        m_memory.insert(m_memory.end(), in, in + n);
        return;
    }
    // Example: 1,048,000 bytes pending plus a 1,000-byte write: flush, then copy to the emptied
    // buffer's start.
    if (m_bufPos + n > m_buffer.size()) {
        if (!Flush())
            return;
        if (n >= m_buffer.size()) {
            if (std::fwrite(in, 1, n, m_file) != n)
                m_failed = true;
            return;
        }
    }
    std::memcpy(m_buffer.data() + m_bufPos, in, n);
    m_bufPos += n;
}

void CArchive::WriteZeros(size_t n)
{
    static const uint8_t zeros[4096] = {};
    while (n > 0 && !m_failed) {
        const size_t chunk = std::min(n, sizeof zeros);
        Write(zeros, chunk);
        n -= chunk;
    }
}

void CArchive::Reserve(uint64_t n)
{
    // Written this way so size plus n cannot overflow; load and file archives ignore the call.
    if (m_mode == store && !m_file && n <= m_memory.max_size() - m_memory.size())
        m_memory.reserve(m_memory.size() + static_cast<size_t>(n));
}

bool CArchive::Flush()
{
    if (m_mode == store && m_file && m_bufPos > 0 && !m_failed) {
        if (std::fwrite(m_buffer.data(), 1, m_bufPos, m_file) != m_bufPos)
            m_failed = true;
        m_bufPos = 0;
    }
    return !m_failed;
}

bool CArchive::Close()
{
    if (!m_file)
        return !m_failed;
    Flush();
    // fflush surfaces stdio's own buffered write errors before the stream is closed.
    if (m_mode == store && std::fflush(m_file) != 0)
        m_failed = true;
    if (std::fclose(m_file) != 0 && m_mode == store)
        m_failed = true;
    // Later Close calls, such as the destructor's, then only report the flag.
    m_file = nullptr;
    return !m_failed;
}
