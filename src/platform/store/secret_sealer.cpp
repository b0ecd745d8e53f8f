// Secrets sealed with libsodium under a key file beside the store.
#include "platform/store/secret_sealer.h"

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/log.h"
#include "platform/store/background_priority.h"
#include "platform/store/store_core.h"
#include "platform/store/data_folder.h"

namespace engine {
namespace {

// Turns secret text into sealed base64 text and back, under a random key kept in a file of its
// own. CheckKeyFile tries that file and, when no key can be loaded, starts a thread that writes a
// fresh one. The next Seal or Open joins the thread and then loads the key into guarded memory,
// where it stays until the destructor. Seal starts the thread again if there is still no key,
// while Open gives up with a reason. The thread hands its outcome back through keyMakingError_,
// which is read only after the join.
constexpr std::size_t kKeyBytes = crypto_secretbox_KEYBYTES;
constexpr std::size_t kNonceBytes = crypto_secretbox_NONCEBYTES;
constexpr std::size_t kMacBytes = crypto_secretbox_MACBYTES;
constexpr int kBase64 = sodium_base64_VARIANT_ORIGINAL;

// Owns one descriptor and closes it at the end of the scope, so the early returns below need no
// cleanup. A negative descriptor is accepted and not closed, which lets the result of open() be
// wrapped before it is checked.
class FileHandle {
public:
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int get() const { return fd_; }

private:
    int fd_ = -1;
};

// read() may deliver less than asked, so the loop goes on from what is done: 20 bytes, then the
// other 12 of a 32-byte key. A signal only repeats the call; the end of the file before size bytes
// is a failure.
bool ReadAll(int fd, unsigned char* into, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, into + done, size - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

// The counterpart of ReadAll. A write of 0 bytes counts as a failure, or the loop could run
// forever.
bool WriteAll(int fd, const unsigned char* from, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t put = ::write(fd, from + done, size - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

}  // namespace

SecretSealer::SecretSealer(std::filesystem::path keyFile) : keyFile_(std::move(keyFile)) {}

SecretSealer::~SecretSealer() {
    // Joined first: the thread still uses members of this object, and destroying a std::thread
    // that is joinable ends the program.
    AwaitKeyMaking();
    if (key_) sodium_free(key_);
}

bool SecretSealer::CheckKeyFile(std::string* error) {
    const KeyLoad load = ReadKeyFile(error);
    // Missing and Unusable both start the key maker, but only Unusable gives false: a first run
    // without a key file is no error.
    if (load != KeyLoad::Loaded) MakeKeyInBackground();
    return load != KeyLoad::Unusable;
}

void SecretSealer::MakeKeyInBackground() {
    // Still joinable means running, or finished and not yet awaited. Going on would reset
    // keyMakingError_ under a running thread and assign over a joinable std::thread, which ends
    // the program.
    if (keyMaker_.joinable()) return;
    keyMakingError_.reset();
    // Made as the store opens, on the store's thread: the key is made away from its core.
    keyMaker_ = std::thread([this, openerCore = CurrentCore()] {
        // The first seal waits for this thread.
        LowPriority();
        StayOffCore stayOff;
        // openerCore was read in the capture list, so on the opening thread; CurrentCore() called
        // here would give this thread's own core.
        stayOff.Keep(openerCore);
        keyMakingError_ = MakeDurableKey(keyFile_);
    });
}

std::optional<std::string> SecretSealer::AwaitKeyMaking() {
    if (!keyMaker_.joinable()) return std::nullopt;
    keyMaker_.join();
    // Emptied as it is handed out, so a failure is reported once and later calls give nullopt.
    return std::exchange(keyMakingError_, std::nullopt);
}

SecretSealer::KeyLoad SecretSealer::LoadKey(std::string* error) {
    if (key_) return KeyLoad::Loaded;
    // The failure is only logged; the result comes from reading the file, which gives Missing if
    // nothing was put there.
    if (std::optional<std::string> failed = AwaitKeyMaking()) {
        Debug::LogError("The store's key file could not be made in the background: " + *failed);
    }
    return ReadKeyFile(error);
}

SecretSealer::KeyLoad SecretSealer::ReadKeyFile(std::string* error) {
    if (key_) return KeyLoad::Loaded;
    if (sodium_init() < 0) {
        *error = "the cryptography library cannot start";
        return KeyLoad::Unusable;
    }
    // With O_NOFOLLOW a symbolic link under this name makes open() fail, so it ends as Unusable
    // and its target is not read.
    const FileHandle file(::open(keyFile_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (file.get() < 0) {
        if (errno == ENOENT) return KeyLoad::Missing;
        *error = "cannot read the key file: " + std::string(std::strerror(errno));
        return KeyLoad::Unusable;
    }
    struct stat info {};
    // Asked of the open descriptor, not of the path, so the file checked is the very one read
    // below, even if the name is replaced meanwhile.
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        *error = "the key file is not a file of this user";
        return KeyLoad::Unusable;
    }
    if (info.st_size != static_cast<off_t>(kKeyBytes)) {
        *error = "the key file has the wrong size";
        return KeyLoad::Unusable;
    }
    // The mask keeps the rights of group and others: 0644 leaves 0044 and enters here, 0600 leaves
    // 0.
    if ((info.st_mode & 0077) != 0) {
        ::fchmod(file.get(), 0600);
        Debug::LogWarning("The store's key file was readable by others; it is owner-only again");
    }
    auto* key = static_cast<unsigned char*>(sodium_malloc(kKeyBytes));
    if (!key) {
        *error = "out of memory";
        return KeyLoad::Unusable;
    }
    if (!ReadAll(file.get(), key, kKeyBytes)) {
        sodium_free(key);
        *error = "cannot read the key file";
        return KeyLoad::Unusable;
    }
    // Set only after a whole read, so a failed load leaves key_ null and the next call tries
    // again.
    key_ = key;
    return KeyLoad::Loaded;
}

std::optional<std::string> SecretSealer::MakeDurableKey(const std::filesystem::path& keyFile) {
    if (sodium_init() < 0) return "the cryptography library cannot start";
    // An unusable key file is kept aside, never overwritten.
    std::error_code missing;
    // symlink_status looks at the name itself, so even a link that points nowhere counts as
    // present and is set aside.
    if (std::filesystem::symlink_status(keyFile, missing).type() != std::filesystem::file_type::not_found) {
        std::string asideError;
        if (!SetFileAside(keyFile, &asideError)) return asideError;
    }
    auto* key = static_cast<unsigned char*>(sodium_malloc(kKeyBytes));
    if (!key) return "out of memory";
    randombytes_buf(key, kKeyBytes);
    // Flushed under a name of its own, then linked under the key file's name and the folder
    // flushed: the key file is either absent or a whole, durable key. A leftover of a stop
    // halfway is written over.
    const std::filesystem::path making = keyFile.string() + ".new";
    std::optional<std::string> failure;
    {
        const FileHandle file(::open(making.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
        // The mode given to open() applies only to a file it creates; a leftover keeps its old
        // rights, so they are set here before the key is written.
        if (file.get() < 0 || ::fchmod(file.get(), 0600) != 0 || !WriteAll(file.get(), key, kKeyBytes) ||
            ::fsync(file.get()) != 0) {
            failure = "cannot create the key file: " + std::string(std::strerror(errno));
        }
    }
    // This copy served the writing only; ReadKeyFile loads the key from the file later.
    sodium_free(key);
    // link() fails when the name is already taken, where rename() would replace it, so a key file
    // that appeared meanwhile is kept.
    if (!failure && ::link(making.c_str(), keyFile.c_str()) != 0) {
        failure = "cannot create the key file: " + std::string(std::strerror(errno));
    }
    ::unlink(making.c_str());
    if (failure) return failure;
    const FileHandle folder(::open(keyFile.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0 || ::fsync(folder.get()) != 0) {
        return "cannot flush the key file's folder: " + std::string(std::strerror(errno));
    }
    return std::nullopt;
}

std::optional<std::string> SecretSealer::Seal(std::string_view plain, std::string* error) {
    std::string reason;
    KeyLoad load = LoadKey(&reason);
    if (load != KeyLoad::Loaded) {
        // The key made at open is gone or could not be made: made again, still off this thread.
        Debug::LogError("The store's key file could not be used (" +
                        (load == KeyLoad::Missing ? std::string("it is missing") : reason) + "); a new key is made");
        MakeKeyInBackground();
        reason.clear();
        // Joins the thread just started, so this call blocks until the key is made or has failed.
        load = LoadKey(&reason);
    }
    if (load != KeyLoad::Loaded) {
        *error = reason.empty() ? "the key file could not be made" : reason;
        return std::nullopt;
    }
    // Laid out as nonce, then authentication tag, then ciphertext. A 10-byte secret takes 24 + 16
    // + 10 = 50 bytes, 68 characters in base64 and 76 with the prefix.
    std::vector<unsigned char> sealed(kNonceBytes + kMacBytes + plain.size());
    randombytes_buf(sealed.data(), kNonceBytes);
    crypto_secretbox_easy(sealed.data() + kNonceBytes,
                          reinterpret_cast<const unsigned char*>(plain.data()), plain.size(),
                          sealed.data(), key_);
    // The encoded length counts the closing NUL, 69 for those 50 bytes; the resize below drops it.
    std::string text(sodium_base64_encoded_len(sealed.size(), kBase64), '\0');
    sodium_bin2base64(text.data(), text.size(), sealed.data(), sealed.size(), kBase64);
    text.resize(std::strlen(text.c_str()));
    return std::string(kPrefix) + text;
}

std::optional<std::string> SecretSealer::Open(std::string_view sealed, std::string* error) {
    if (sealed.substr(0, kPrefix.size()) != kPrefix) {
        *error = "the stored value is not sealed";
        return std::nullopt;
    }
    const std::string_view text = sealed.substr(kPrefix.size());
    // Base64 decodes to fewer bytes than it has characters, so the text's length is room enough.
    std::vector<unsigned char> bytes(text.size());
    std::size_t length = 0;
    // Decoded before LoadKey, so a malformed value fails without waiting for the key maker. With
    // no end pointer given, trailing characters that are not base64 fail too. An empty secret has
    // exactly the 40 bytes required.
    if (sodium_init() < 0 ||
        sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length,
                          nullptr, kBase64) != 0 ||
        length < kNonceBytes + kMacBytes) {
        *error = "the sealed value is malformed";
        return std::nullopt;
    }
    std::string reason;
    const KeyLoad load = LoadKey(&reason);
    if (load != KeyLoad::Loaded) {
        *error = load == KeyLoad::Missing ? "the key file is missing" : reason;
        return std::nullopt;
    }
    std::string plain(length - kNonceBytes - kMacBytes, '\0');
    // The tag is verified before anything is decrypted, so a wrong key or a changed byte gives an
    // error and no partial text.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                   bytes.data() + kNonceBytes, length - kNonceBytes,
                                   bytes.data(), key_) != 0) {
        *error = "the sealed value was sealed under another key or altered";
        return std::nullopt;
    }
    return plain;
}

}  // namespace engine
