#pragma once
// A byte archive for the data file: it loads from memory or a file, or stores
// into memory or a file. It only moves bytes; the record layouts live in
// datafile.h.
//
// Loading: Read() returns fewer bytes than asked for at the end of the data;
// the caller's buffer keeps its old contents past the bytes delivered. A
// read error of a file archive also ends the data, but sets the error flag
// (Failed()), so a reader can tell damaged input from a short file; nothing
// is read after an error.
// Storing: Write() never reports; a failed write sets the error flag, which
// Close() (or Failed()) reports, and later writes are dropped.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

class CArchive {
public:
    enum Mode { load, store };

    // Loads from bytes in memory; the bytes must outlive the archive.
    CArchive(const uint8_t* data, size_t size);
    // Stores into a memory buffer (see GetBuffer / TakeBuffer).
    CArchive();
    // Loads from or stores into a file; IsOpen() tells whether the file could
    // be opened. A stored file is created or truncated.
    CArchive(const std::string& path, Mode mode);
    // Loads from or stores into an open stream, which the archive closes.
    CArchive(std::FILE* stream, Mode mode);
    ~CArchive();

    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return m_mode == load; }
    bool IsStoring() const { return m_mode == store; }
    bool IsOpen() const { return m_isOpen; }

    // True when loading and nothing more can be read (after a file
    // archive's read has found the end of the file or an error).
    bool AtEnd() const;
    // Reads up to n bytes; returns the number delivered.
    size_t Read(void* buffer, size_t n);
    // Reads up to n bytes onto the end of `out`; returns the number
    // appended. The vector grows only by the bytes delivered, so no room is
    // cleared beforehand only to be overwritten.
    size_t ReadAppend(std::vector<uint8_t>& out, size_t n);
    // When the next n bytes are at hand (in memory or in the file buffer)
    // and equal `expected`, consumes them and returns true; otherwise reads
    // nothing and returns false.
    bool SkipIfEqual(const uint8_t* expected, size_t n);
    // Appends n bytes.
    void Write(const void* buffer, size_t n);
    // Appends n zero bytes.
    void WriteZeros(size_t n);
    // Announces that about n more bytes will be written, so a memory archive
    // can grow once; a file archive ignores it.
    void Reserve(uint64_t n);

    // Passes buffered bytes on to the file; false after any write error.
    bool Flush();
    // Flushes and closes a file archive; false after any write error. A
    // memory archive stays usable.
    bool Close();
    // A write or a file read went wrong.
    bool Failed() const { return m_failed; }

    // The bytes stored by a memory archive.
    const std::vector<uint8_t>& GetBuffer() const { return m_memory; }
    std::vector<uint8_t> TakeBuffer() { return std::move(m_memory); }

private:
    void FillBuffer();

    Mode m_mode;
    bool m_isOpen = true;
    bool m_failed = false;

    // Memory loading.
    const uint8_t* m_src = nullptr;
    size_t m_srcSize = 0;
    size_t m_srcPos = 0;

    // Memory storing.
    std::vector<uint8_t> m_memory;

    // File: a buffer of our own in front of the stream.
    std::FILE* m_file = nullptr;
    std::vector<uint8_t> m_buffer;
    size_t m_bufPos = 0;   // next byte to deliver (load) or to fill (store)
    size_t m_bufEnd = 0;   // bytes valid in the buffer (load)
};

// Little-endian field codecs over byte arrays, for the fixed record layouts.
template <typename T>
inline void StoreLE(uint8_t* out, T value)
{
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= 8);
    using U = std::conditional_t<sizeof(T) == 1, uint8_t,
              std::conditional_t<sizeof(T) == 2, uint16_t,
              std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;
    U u;
    std::memcpy(&u, &value, sizeof u);
    for (size_t i = 0; i < sizeof u; ++i)
        out[i] = static_cast<uint8_t>(u >> (8 * i));
}

template <typename T>
inline T LoadLE(const uint8_t* in)
{
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= 8);
    using U = std::conditional_t<sizeof(T) == 1, uint8_t,
              std::conditional_t<sizeof(T) == 2, uint16_t,
              std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;
    U u = 0;
    for (size_t i = 0; i < sizeof u; ++i)
        u |= static_cast<U>(static_cast<U>(in[i]) << (8 * i));
    T value;
    std::memcpy(&value, &u, sizeof value);
    return value;
}
