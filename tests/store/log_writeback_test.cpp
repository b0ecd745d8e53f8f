// The log read back into memory ahead of the game's appends: the pages asked for, and no
// further than the log's end. The room made in the log as the store opens: the log's bytes
// kept, zeros after them, and never shorter than it was.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/log_writeback.h"
#include "store/store_files.h"
#include "support/temp_store.h"

namespace {

constexpr long long kPage = 4096;

// Which of the file's pages are in memory.
std::vector<bool> Resident(const std::filesystem::path& file, long long size) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    void* map = ::mmap(nullptr, static_cast<size_t>(size), PROT_READ, MAP_SHARED, fd, 0);
    ::close(fd);
    std::vector<unsigned char> pages(static_cast<size_t>((size + kPage - 1) / kPage));
    ::mincore(map, static_cast<size_t>(size), pages.data());
    ::munmap(map, static_cast<size_t>(size));
    std::vector<bool> resident;
    for (unsigned char page : pages) resident.push_back((page & 1) != 0);
    return resident;
}

// Flushed, then dropped from memory; false where the system keeps the pages anyway.
bool Evict(const std::filesystem::path& file, long long size) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ::fsync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
    for (bool page : Resident(file, size)) {
        if (page) return false;
    }
    return true;
}

TEST(LogWriteback, ReadAheadBringsTheAskedPagesBackUpToTheLogsEnd) {
    const std::filesystem::path folder = testing_support::MakeTempFolder();
    const std::filesystem::path log = folder / "store.db-wal";
    constexpr long long kPages = 64;
    const long long size = kPages * kPage;
    store_tests::WriteBytes(log, std::string(static_cast<size_t>(size), 'f'));
    if (!Evict(log, size)) {
        std::filesystem::remove_all(folder);
        GTEST_SKIP() << "this file system keeps the pages in memory";
    }
    struct Case {
        long long from;
        long long to;
    };
    // Inside the log, from its start, and past its end (read up to the end only).
    const Case cases[] = {{20 * kPage, 36 * kPage}, {0, 8 * kPage}, {48 * kPage, 200 * kPage}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from / kPage);
        ASSERT_TRUE(Evict(log, size));
        engine::LogWriteback writeback(log);
        writeback.ReadAhead(c.from, c.to);
        const std::vector<bool> resident = Resident(log, size);
        // The kernel may read a little around what is asked; what is asked must be there.
        for (long long page = c.from / kPage; page < std::min(c.to, size) / kPage; ++page) {
            EXPECT_TRUE(resident[static_cast<size_t>(page)]) << page;
        }
        EXPECT_EQ(std::filesystem::file_size(log), static_cast<std::uintmax_t>(size));
    }
    std::filesystem::remove_all(folder);
}

TEST(LogWriteback, ReadAheadDoesNothingOnceReadingIsStopped) {
    const std::filesystem::path folder = testing_support::MakeTempFolder();
    const std::filesystem::path log = folder / "store.db-wal";
    const long long size = 64 * kPage;
    store_tests::WriteBytes(log, std::string(static_cast<size_t>(size), 'f'));
    if (!Evict(log, size)) {
        std::filesystem::remove_all(folder);
        GTEST_SKIP() << "this file system keeps the pages in memory";
    }
    engine::LogWriteback writeback(log);
    writeback.StopReading();
    writeback.ReadAhead(0, size);
    const std::vector<bool> resident = Resident(log, size);
    EXPECT_EQ(std::count(resident.begin(), resident.end(), true), 0);
    std::filesystem::remove_all(folder);
}

TEST(LogWriteback, MakeRoomLengthensTheLogWithZerosAndKeepsItsBytes) {
    const std::filesystem::path folder = testing_support::MakeTempFolder();
    const std::filesystem::path log = folder / "store.db-wal";
    constexpr long long kRoom = 64 * kPage;
    struct Case {
        const char* name;
        long long logBytes;
        long long sizeAfter;
    };
    // Shorter than the room (and not a whole page), as long, and longer: never cut.
    const Case cases[] = {{"shorter", 3 * kPage + 24, kRoom}, {"as long", kRoom, kRoom}, {"longer", kRoom + 5, kRoom + 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes;
        for (long long i = 0; i < c.logBytes; ++i) bytes += static_cast<char>('a' + i % 23);
        store_tests::WriteBytes(log, bytes);
        engine::LogWriteback writeback(log);
        if (!writeback.MakeRoom(kRoom)) {
            std::filesystem::remove_all(folder);
            GTEST_SKIP() << "this file system gets no room made";
        }
        const std::string after = store_tests::FileBytes(log);
        ASSERT_EQ(static_cast<long long>(after.size()), c.sizeAfter);
        EXPECT_EQ(after.substr(0, bytes.size()), bytes);
        EXPECT_EQ(after.find_first_not_of('\0', bytes.size()), std::string::npos);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
