// SQLite's mutexes, made here with a short spin before sleeping, allocation statistics off, and
// SQLite's allocator that keeps small blocks for reuse.
#include "platform/store/sqlite_setup.h"

#include "platform/store/sqlite_memory.h"

#include <pthread.h>
#include <sqlite3.h>

#include <array>
#include <chrono>
#include <mutex>
#include <new>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace engine {
namespace {

// Longer than any hold of a store mutex by a running thread (a lock-table update with one
// file-lock call); a holder that is not running is waited for by sleeping, as SQLite does.
constexpr std::chrono::microseconds kSpinLimit{30};

// What SQLite's opaque mutex handles point at.
struct Mutex {
    pthread_mutex_t mutex;
    bool shared;  // one of SQLite's static mutexes, never freed
};

Mutex* Of(sqlite3_mutex* handle) { return reinterpret_cast<Mutex*>(handle); }
sqlite3_mutex* Handle(Mutex* mutex) { return reinterpret_cast<sqlite3_mutex*>(mutex); }

constexpr int kStaticMutexes = 16;
static_assert(SQLITE_MUTEX_STATIC_VFS3 - SQLITE_MUTEX_STATIC_MAIN < kStaticMutexes);
std::array<Mutex, kStaticMutexes> staticMutexes;

void InitMutex(Mutex* mutex, bool recursive) {
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, recursive ? PTHREAD_MUTEX_RECURSIVE : PTHREAD_MUTEX_NORMAL);
    pthread_mutex_init(&mutex->mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
}

int MutexInit() {
    for (Mutex& mutex : staticMutexes) {
        InitMutex(&mutex, false);
        mutex.shared = true;
    }
    return SQLITE_OK;
}

int MutexEnd() { return SQLITE_OK; }

sqlite3_mutex* MutexAlloc(int kind) {
    if (kind == SQLITE_MUTEX_FAST || kind == SQLITE_MUTEX_RECURSIVE) {
        auto* mutex = new (std::nothrow) Mutex;
        if (!mutex) return nullptr;
        InitMutex(mutex, kind == SQLITE_MUTEX_RECURSIVE);
        mutex->shared = false;
        return Handle(mutex);
    }
    const int index = kind - SQLITE_MUTEX_STATIC_MAIN;
    if (index < 0 || index >= kStaticMutexes) return nullptr;
    return Handle(&staticMutexes[static_cast<std::size_t>(index)]);
}

void MutexFree(sqlite3_mutex* handle) {
    Mutex* mutex = Of(handle);
    if (mutex->shared) return;
    pthread_mutex_destroy(&mutex->mutex);
    delete mutex;
}

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

void MutexEnter(sqlite3_mutex* handle) {
    Mutex* mutex = Of(handle);
    if (pthread_mutex_trylock(&mutex->mutex) == 0) return;
    const auto limit = std::chrono::steady_clock::now() + kSpinLimit;
    for (int round = 1;; ++round) {
        for (int i = 0; i < 32; ++i) Pause();
        if (pthread_mutex_trylock(&mutex->mutex) == 0) return;
        if (round % 8 == 0 && std::chrono::steady_clock::now() >= limit) break;
    }
    pthread_mutex_lock(&mutex->mutex);
}

int MutexTry(sqlite3_mutex* handle) {
    return pthread_mutex_trylock(&Of(handle)->mutex) == 0 ? SQLITE_OK : SQLITE_BUSY;
}

void MutexLeave(sqlite3_mutex* handle) { pthread_mutex_unlock(&Of(handle)->mutex); }

void Configure() {
    static const sqlite3_mutex_methods methods = {
        &MutexInit, &MutexEnd, &MutexAlloc, &MutexFree, &MutexEnter, &MutexTry, &MutexLeave,
        nullptr, nullptr};
    // Refused (and left as it was) once SQLite is in use.
    if (sqlite3_config(SQLITE_CONFIG_MUTEX, &methods) != SQLITE_OK) return;
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    sqlite3_config(SQLITE_CONFIG_MALLOC, &SqliteMemoryMethods());
}

}  // namespace

void PrepareSqliteForStore() {
    static std::once_flag once;
    std::call_once(once, Configure);
}

}  // namespace engine
