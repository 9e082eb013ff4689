// Writing a file's new contents into the file itself: a write that fails
// part way is reported and leaves no piece of the new contents behind.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "atomicfile.h"

namespace {

std::string TempPath(const char* name)
{
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir ? dir : "/tmp") + "/" + name;
}

void Write(const std::string& path, const std::string& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
}

off_t Size(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

}  // namespace

TEST(WriteFileInPlace, AWriteThatFailsPartWayLeavesTheFileEmptyAndFails)
{
    const std::string source = TempPath("new.pdf"), target = TempPath("old.pdf"), other = TempPath("link.pdf");
    Write(source, std::string(60000, 'n'));
    Write(target, "the previous report");
    ASSERT_EQ(::link(target.c_str(), other.c_str()), 0);

    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit small{20000, limit.rlim_max};
    const auto signal = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = WriteFileInPlace(source, target);
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, signal);

    EXPECT_FALSE(written);
    EXPECT_EQ(Size(target), 0);
    EXPECT_EQ(Size(other), 0);  // the same file

    // Without the limit the file takes the whole contents.
    EXPECT_TRUE(WriteFileInPlace(source, target));
    EXPECT_EQ(Size(other), 60000);
}
