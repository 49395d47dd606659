// Handles of the native objects whose life Java does not own: environments, requests and
// call records. Java holds them as a long, and any of them may die while Java still holds
// the value (a request completes, a listener returns, another thread releases an
// environment); a dead handle must then be refused, never followed to freed memory.
//
// A handle names a slot of a table, together with the slot's generation: retiring a slot
// bumps its generation, so the old value stops matching even after the slot is reused.
// Natives pin a handle for their duration; retiring it makes further pins fail at once and
// waits until the pins of other threads are gone, so the object is not freed under them.
//
//   jlong h = handles().issue(HandleKind::environment, env);   // 0 when the table is full
//   if (Lease lease = handles().pin(h, HandleKind::environment)) use(lease.as<glintoEnv>());
//   glintoEnv *dying = static_cast<glintoEnv *>(handles().retire(h, HandleKind::environment));
#pragma once

#include <jni.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

namespace glinto::jni {

enum class HandleKind : uint8_t { environment = 1, request, call };

class HandleTable;

// A pin on a live handle: the object stays alive while the lease does. Null when the
// handle was stale, of another kind, or not bound to an object yet. A lease ends on the
// thread that took it (the table keeps count of each thread's own pins).
class Lease {
 public:
  Lease() noexcept = default;
  Lease(Lease &&other) noexcept
      : table_(std::exchange(other.table_, nullptr)), index_(other.index_), pointer_(other.pointer_) {}
  Lease &operator=(Lease &&other) noexcept {
    if (this != &other) {
      reset();
      table_ = std::exchange(other.table_, nullptr);
      index_ = other.index_;
      pointer_ = other.pointer_;
    }
    return *this;
  }
  Lease(const Lease &) = delete;
  Lease &operator=(const Lease &) = delete;
  ~Lease() { reset(); }

  explicit operator bool() const noexcept { return table_ != nullptr; }
  template <class T>
  T *as() const noexcept {
    return static_cast<T *>(pointer_);
  }
  void reset() noexcept;

 private:
  friend class HandleTable;
  Lease(HandleTable *table, uint32_t index, void *pointer) noexcept : table_(table), index_(index), pointer_(pointer) {}
  HandleTable *table_ = nullptr;
  uint32_t index_ = 0;
  void *pointer_ = nullptr;
};

class HandleTable {
 public:
  // A handle packs the slot index in the low half of a pointer's width and the generation
  // in the half above, less its top bit: never 0, never negative, and no bit set above
  // the pointer's width, as the model objects' address handles.
  static constexpr int kIndexBits = static_cast<int>(sizeof(void *) * 8 / 2);
  static constexpr int kGenerationBits = kIndexBits - 1;
  static constexpr uint64_t kMaxGeneration = (uint64_t{1} << kGenerationBits) - 1;
  static constexpr uint64_t kIndexMask = (uint64_t{1} << kIndexBits) - 1;

  HandleTable() = default;
  HandleTable(const HandleTable &) = delete;
  HandleTable &operator=(const HandleTable &) = delete;

  // A live handle without an object yet (pins fail until bind); 0 when out of slots or memory.
  jlong reserve(HandleKind kind) noexcept;
  // A live handle of pointer; 0 when out of slots or memory.
  jlong issue(HandleKind kind, void *pointer) noexcept;
  // Sets the object of a live handle; false when it is no longer live (its object already
  // went, as a request that completed before its starter learnt its pointer).
  bool bind(jlong handle, void *pointer) noexcept;
  Lease pin(jlong handle, HandleKind kind) noexcept;
  // Ends the handle: new pins fail from now on; waits (without the table lock) until other
  // threads have let their pins go, then hands the object back to the caller. Null when the
  // handle is not live, of another kind, or being retired by another thread. The calling
  // thread's own pins do not hold it up: they keep the slot until they end.
  void *retire(jlong handle, HandleKind kind) noexcept;
  // Whether the calling thread holds a pin on handle, or on any handle of kind.
  bool pinned_here(jlong handle) const noexcept;
  bool pinning_here(HandleKind kind) const noexcept;

 private:
  friend class Lease;
  enum class State : uint8_t { free, live, retiring, draining };
  struct Slot {
    void *pointer = nullptr;
    uint32_t generation = 1;
    uint32_t pins = 0;
    HandleKind kind = HandleKind::environment;
    State state = State::free;
  };

  static jlong encode(uint32_t index, uint32_t generation) noexcept;
  // The slot index of a live handle of the current generation, or -1.
  int64_t live_index(jlong handle) const;
  jlong allocate(HandleKind kind, void *pointer) noexcept;
  void unpin(uint32_t index) noexcept;
  void free_slot(uint32_t index);

  mutable std::mutex mutex_;
  std::condition_variable drained_;
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

// The process's table.
HandleTable &handles() noexcept;

inline void Lease::reset() noexcept {
  if (HandleTable *table = std::exchange(table_, nullptr)) table->unpin(index_);
}

}  // namespace glinto::jni
