#include "files/PowerCutSimulator.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>

#include "ce/device.h"
#include "device/AtomicFile.h"
#include "files/DiskSync.h"

namespace ce::detail {
namespace {

constexpr uint64_t kSector = 512;

std::string DescriptorPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

std::optional<FileIdentity> RegularFile(const struct stat& info) {
    if (!S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    return FileIdentity{info.st_dev, info.st_ino};
}

std::optional<FileIdentity> RegularFileOf(int fd) {
    struct stat info {};
    return fstat(fd, &info) == 0 ? RegularFile(info) : std::nullopt;
}

std::optional<FileIdentity> RegularFileAt(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? RegularFile(info) : std::nullopt;
}

// The folder whose sync makes a change of the name durable; none (never synced) when it cannot be found.
FileIdentity FolderOf(const std::string& path) {
    struct stat info {};
    return stat(HostFolderOf(path).c_str(), &info) == 0 ? FileIdentity{info.st_dev, info.st_ino} : FileIdentity{};
}

std::pair<dev_t, ino_t> Key(const FileIdentity& identity) { return {identity.device, identity.inode}; }

std::string PathOf(int fd) {
    char target[4096];
    ssize_t length = readlink(DescriptorPath(fd).c_str(), target, sizeof target - 1);
    return length > 0 ? std::string(target, static_cast<size_t>(length)) : std::string();
}

enum class Missing { Skip, Create };

// The cut writes with host calls: nothing of it is a step of its own.
void WriteContent(const std::string& path, const std::string& content, Missing missing) {
    int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | (missing == Missing::Create ? O_CREAT : 0), 0644);
    if (fd < 0) {
        return;
    }
    for (size_t done = 0; done < content.size();) {
        ssize_t put = write(fd, content.data() + done, content.size() - done);
        if (put <= 0) {
            break;
        }
        done += static_cast<size_t>(put);
    }
    close(fd);
}

// Without changing the size: another process may have the file mapped.
void ZeroContent(const std::string& path) {
    int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0) {
        return;
    }
    if (fstat(fd, &info) == 0) {
        std::string zeros(static_cast<size_t>(info.st_size), '\0');
        [[maybe_unused]] ssize_t put = pwrite(fd, zeros.data(), zeros.size(), 0);
    }
    close(fd);
}

size_t SectorCount(uint64_t offset, size_t size) {
    return size == 0 ? 0 : static_cast<size_t>((offset + size - 1) / kSector - offset / kSector + 1);
}

}  // namespace

std::atomic<bool> PowerCutSimulator::armed_{false};

PowerCutSimulator& PowerCutSimulator::Instance() {
    static PowerCutSimulator* simulator = new PowerCutSimulator;  // files may change during exit
    return *simulator;
}

void PowerCutSimulator::Schedule(uint32_t step, uint32_t seed, bool lastWriteOnly) {
    std::lock_guard guard(lock_);
    step_ = 0;
    cutAt_ = step;
    lastWriteOnly_ = lastWriteOnly;
    random_.seed(seed);
    files_.clear();
    entries_.clear();
    forgotten_.clear();
    armed_ = true;
}

void PowerCutSimulator::Step() {
    if (++step_ == cutAt_) {
        Cut();
    }
}

PowerCutSimulator::FileRecord* PowerCutSimulator::Find(const FileIdentity& identity) {
    auto found = std::find_if(files_.begin(), files_.end(),
                              [&](const FileRecord& record) { return record.identity == identity; });
    return found == files_.end() ? nullptr : &*found;
}

PowerCutSimulator::FileRecord& PowerCutSimulator::Track(const FileIdentity& identity, const std::string& path,
                                                        const std::string& readablePath) {
    if (FileRecord* known = Find(identity)) {
        return *known;
    }
    FileRecord record{identity, path, {}, {}};
    ReadWholeFile(readablePath, record.synced);
    files_.push_back(std::move(record));
    return files_.back();
}

std::optional<PowerCutSimulator::FileRecord> PowerCutSimulator::TakeAway(const std::string& path) {
    std::optional<FileIdentity> identity = RegularFileAt(path);
    if (!identity) {
        return std::nullopt;
    }
    FileRecord record = Track(*identity, path, path);
    files_.erase(std::find_if(files_.begin(), files_.end(),
                              [&](const FileRecord& known) { return known.identity == *identity; }));
    return record;
}

void PowerCutSimulator::RecordWrite(const FileIdentity& identity, const std::string& path,
                                    const std::string& readablePath, DataChange change) {
    Step();
    Track(identity, path, readablePath).changes.push_back(std::move(change));
}

void PowerCutSimulator::AddEntry(EntryKind kind, const std::string& from, const std::string& to,
                                 std::optional<FileRecord> removed) {
    entries_.push_back({kind, FolderOf(to), from, to, std::move(removed)});
}

void PowerCutSimulator::BeforeWrite(int fd, uint64_t offset, const void* data, size_t size) {
    std::lock_guard guard(lock_);
    if (std::optional<FileIdentity> identity = RegularFileOf(fd)) {
        RecordWrite(*identity, PathOf(fd), DescriptorPath(fd),
                    {offset, std::string(static_cast<const char*>(data), size), std::nullopt});
    }
}

void PowerCutSimulator::BeforeWrite(const std::string& path, uint64_t offset, const void* data, size_t size) {
    std::lock_guard guard(lock_);
    if (std::optional<FileIdentity> identity = RegularFileAt(path)) {
        RecordWrite(*identity, path, path, {offset, std::string(static_cast<const char*>(data), size), std::nullopt});
    }
}

void PowerCutSimulator::BeforeTruncate(int fd, uint64_t size) {
    std::lock_guard guard(lock_);
    if (std::optional<FileIdentity> identity = RegularFileOf(fd)) {
        RecordWrite(*identity, PathOf(fd), DescriptorPath(fd), {0, {}, size});
    }
}

void PowerCutSimulator::BeforeTruncate(const std::string& path, uint64_t size) {
    std::lock_guard guard(lock_);
    if (std::optional<FileIdentity> identity = RegularFileAt(path)) {
        RecordWrite(*identity, path, path, {0, {}, size});
    }
}

// Under the lock: a change that another thread records while the host syncs must not count as synced.
int PowerCutSimulator::SyncCall(int fd, int (*hostSync)(int)) {
    std::lock_guard guard(lock_);
    Step();
    int result = hostSync(fd);
    struct stat info {};
    if (result != 0 || fstat(fd, &info) != 0) {
        return result;
    }
    const FileIdentity synced{info.st_dev, info.st_ino};
    if (S_ISREG(info.st_mode)) {
        std::erase_if(files_, [&](const FileRecord& record) { return record.identity == synced; });
    } else if (S_ISDIR(info.st_mode)) {
        std::erase_if(entries_, [&](const EntryChange& change) { return change.folder == synced; });
    }
    return result;
}

void PowerCutSimulator::ForgetOnPowerCut(const std::string& path) {
    std::lock_guard guard(lock_);
    if (std::find(forgotten_.begin(), forgotten_.end(), path) == forgotten_.end()) {
        forgotten_.push_back(path);
    }
}

void PowerCutSimulator::BeforeCreate(const std::string& path) {
    std::lock_guard guard(lock_);
    Step();
    AddEntry(EntryKind::Create, {}, path, std::nullopt);
}

int PowerCutSimulator::RenameCall(const char* from, const char* to, int (*hostRename)(const char*, const char*)) {
    std::lock_guard guard(lock_);
    Step();
    std::optional<FileIdentity> moved = RegularFileAt(from);
    std::optional<FileIdentity> replaced = RegularFileAt(to);
    std::optional<FileRecord> removed = replaced && replaced != moved ? TakeAway(to) : std::nullopt;
    if (hostRename(from, to) != 0) {
        const int error = errno;
        if (removed) {
            files_.push_back(std::move(*removed));  // the target stays in place
        }
        errno = error;
        return -1;
    }
    for (FileRecord& record : files_) {
        if (record.path == from) {
            record.path = to;
        }
    }
    AddEntry(EntryKind::Rename, from, to, std::move(removed));
    return 0;
}

int PowerCutSimulator::MakeFolderCall(const char* path, mode_t mode,
                                      int (*hostMakeFolder)(const char*, mode_t)) {
    std::lock_guard guard(lock_);
    Step();
    if (hostMakeFolder(path, mode) != 0) {
        return -1;
    }
    AddEntry(EntryKind::MakeFolder, {}, path, std::nullopt);
    return 0;
}

void PowerCutSimulator::BeforeUnlink(const std::string& path) {
    std::lock_guard guard(lock_);
    Step();
    std::optional<FileRecord> removed = TakeAway(path);
    AddEntry(EntryKind::Unlink, {}, path, std::move(removed));
}

void PowerCutSimulator::ApplyWhole(std::string& content, const DataChange& change) {
    ApplySectors(content, change, [](size_t) { return true; });
}

template <class Keeps>
void PowerCutSimulator::ApplySectors(std::string& content, const DataChange& change, Keeps keeps) {
    if (change.truncatedTo) {
        if (keeps(0)) {
            content.resize(*change.truncatedTo);
        }
        return;
    }
    const uint64_t end = change.offset + change.bytes.size();
    for (size_t sector = 0; sector < SectorCount(change.offset, change.bytes.size()); ++sector) {
        uint64_t begin = std::max(change.offset, (change.offset / kSector + sector) * kSector);
        uint64_t stop = std::min(end, (change.offset / kSector + sector + 1) * kSector);
        if (!keeps(sector)) {
            continue;
        }
        if (content.size() < stop) {
            content.resize(stop);  // a gap before a kept sector reads as zeros
        }
        std::copy_n(change.bytes.begin() + static_cast<ptrdiff_t>(begin - change.offset), stop - begin,
                    content.begin() + static_cast<ptrdiff_t>(begin));
    }
}

std::string PowerCutSimulator::ContentAfterCut(const FileRecord& record) {
    std::string content = record.synced;
    const std::vector<DataChange>& changes = record.changes;
    if (changes.empty()) {
        return content;
    }
    if (lastWriteOnly_) {
        ApplyWhole(content, changes.back());
        return content;
    }
    switch (std::uniform_int_distribution<int>(0, 3)(random_)) {
        case 0:  // nothing of it reached the disk
            break;
        case 1: {  // the last few did, the earlier ones not (written back out of order); at times all
            size_t first = std::uniform_int_distribution<size_t>(0, changes.size() - 1)(random_);
            for (size_t i = first; i < changes.size(); ++i) {
                ApplyWhole(content, changes[i]);
            }
            break;
        }
        case 2: {  // in order up to a write cut short
            size_t whole = std::uniform_int_distribution<size_t>(0, changes.size() - 1)(random_);
            for (size_t i = 0; i < whole; ++i) {
                ApplyWhole(content, changes[i]);
            }
            const DataChange& torn = changes[whole];
            size_t sectors = std::max<size_t>(SectorCount(torn.offset, torn.bytes.size()), 1);
            size_t kept = std::uniform_int_distribution<size_t>(0, sectors - 1)(random_);
            ApplySectors(content, torn, [kept](size_t sector) { return sector < kept; });
            break;
        }
        default: {  // any sectors, in any order
            std::bernoulli_distribution coin(0.5);
            for (const DataChange& change : changes) {
                ApplySectors(content, change, [&](size_t) { return coin(random_); });
            }
            break;
        }
    }
    return content;
}

void PowerCutSimulator::UndoEntry(const EntryChange& change, const std::string& removedContent) {
    switch (change.kind) {
        case EntryKind::Create:
            unlink(change.to.c_str());
            break;
        case EntryKind::MakeFolder: {
            std::error_code ignored;
            std::filesystem::remove_all(change.to, ignored);
            break;
        }
        case EntryKind::Rename:
            rename(change.to.c_str(), change.from.c_str());
            if (change.removed) {
                WriteContent(change.to, removedContent, Missing::Create);
            }
            break;
        case EntryKind::Unlink:
            if (change.removed) {
                WriteContent(change.to, removedContent, Missing::Create);
            }
            break;
    }
}

// Files first, where they are now; then each folder's name changes undone from its last kept one on,
// the latest first, so that a rename undone takes back a file already cut.
void PowerCutSimulator::Cut() {
    armed_ = false;  // the cut's own calls (its renames through the program's stand-in) are no steps
    for (const FileRecord& record : files_) {
        WriteContent(record.path, ContentAfterCut(record), Missing::Skip);
    }
    std::vector<std::string> removedContent(entries_.size());
    std::map<std::pair<dev_t, ino_t>, size_t> changesIn;
    std::vector<size_t> positionInFolder(entries_.size());
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].removed) {
            removedContent[i] = ContentAfterCut(*entries_[i].removed);
        }
        positionInFolder[i] = changesIn[Key(entries_[i].folder)]++;
    }
    std::map<std::pair<dev_t, ino_t>, size_t> keptIn;
    for (const auto& [folder, count] : changesIn) {
        keptIn[folder] = std::uniform_int_distribution<size_t>(0, count)(random_);
    }
    for (size_t i = entries_.size(); i-- > 0;) {
        if (positionInFolder[i] >= keptIn[Key(entries_[i].folder)]) {
            UndoEntry(entries_[i], removedContent[i]);
        }
    }
    for (const std::string& path : forgotten_) {
        ZeroContent(path);
    }
    kill(getpid(), SIGKILL);
    for (;;) {
        pause();
    }
}

}  // namespace ce::detail

namespace ce {

void SchedulePowerCut(uint32_t step, uint32_t seed, PowerCutWrites writes) {
    detail::PowerCutSimulator::Instance().Schedule(step, seed, writes == PowerCutWrites::LastOnly);
}

int PowerCutSyncCall(int fd, int (*hostSync)(int)) {
    using detail::PowerCutSimulator;
    return PowerCutSimulator::Armed() ? PowerCutSimulator::Instance().SyncCall(fd, hostSync) : hostSync(fd);
}

int PowerCutRenameCall(const char* from, const char* to, int (*hostRename)(const char*, const char*)) {
    using detail::PowerCutSimulator;
    return PowerCutSimulator::Armed() ? PowerCutSimulator::Instance().RenameCall(from, to, hostRename)
                                      : hostRename(from, to);
}

int PowerCutMakeFolderCall(const char* path, mode_t mode, int (*hostMakeFolder)(const char*, mode_t)) {
    using detail::PowerCutSimulator;
    if (!PowerCutSimulator::Armed()) {
        return hostMakeFolder(path, mode);
    }
    return PowerCutSimulator::Instance().MakeFolderCall(path, mode, hostMakeFolder);
}

}  // namespace ce
