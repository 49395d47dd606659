#include "jni/handles.h"

#include <algorithm>
#include <new>
#include <system_error>

namespace glinto::jni {

namespace {

// The pins the current thread holds, so that retire never waits for them (they cannot end
// while their thread waits) and a release can tell it is called from inside a native that
// uses the object.
struct OwnPin {
  const HandleTable *table;
  uint32_t index;
  HandleKind kind;
  uint32_t count;
};
thread_local std::vector<OwnPin> t_pins;

OwnPin *own_pin(const HandleTable *table, uint32_t index) noexcept {
  auto it =
      std::find_if(t_pins.begin(), t_pins.end(), [&](const OwnPin &p) { return p.table == table && p.index == index; });
  return it == t_pins.end() ? nullptr : &*it;
}

uint32_t own_pins(const HandleTable *table, uint32_t index) noexcept {
  const OwnPin *pin = own_pin(table, index);
  return pin ? pin->count : 0;
}

}  // namespace

jlong HandleTable::encode(uint32_t index, uint32_t generation) noexcept {
  return static_cast<jlong>((uint64_t{generation} << kIndexBits) | index);
}

int64_t HandleTable::live_index(jlong handle) const {
  if (handle <= 0) return -1;
  const auto bits = static_cast<uint64_t>(handle);
  if (bits >> (kIndexBits + kGenerationBits)) return -1;
  const uint64_t index = bits & kIndexMask;
  const uint64_t generation = bits >> kIndexBits;
  if (index >= slots_.size()) return -1;
  const Slot &slot = slots_[index];
  if (slot.state != State::live || slot.generation != generation) return -1;
  return static_cast<int64_t>(index);
}

jlong HandleTable::allocate(HandleKind kind, void *pointer) noexcept {
  try {
    std::lock_guard lock(mutex_);
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      if (slots_.size() > kIndexMask) return 0;
      // Room on the free list for every slot, so that freeing one never needs memory.
      if (free_.capacity() < slots_.size() + 1) free_.reserve(2 * slots_.size() + 16);
      slots_.emplace_back();
      index = static_cast<uint32_t>(slots_.size() - 1);
    }
    Slot &slot = slots_[index];
    slot.pointer = pointer;
    slot.kind = kind;
    slot.pins = 0;
    slot.state = State::live;
    return encode(index, slot.generation);
  } catch (const std::exception &) {  // bad_alloc, or a lock the system refused
    return 0;
  }
}

jlong HandleTable::reserve(HandleKind kind) noexcept { return allocate(kind, nullptr); }

jlong HandleTable::issue(HandleKind kind, void *pointer) noexcept { return pointer ? allocate(kind, pointer) : 0; }

bool HandleTable::bind(jlong handle, void *pointer) noexcept {
  try {
    std::lock_guard lock(mutex_);
    const int64_t index = live_index(handle);
    if (index < 0) return false;
    slots_[static_cast<size_t>(index)].pointer = pointer;
    return true;
  } catch (const std::system_error &) {
    return false;
  }
}

Lease HandleTable::pin(jlong handle, HandleKind kind) noexcept {
  try {
    std::lock_guard lock(mutex_);
    const int64_t found = live_index(handle);
    if (found < 0) return {};
    const auto index = static_cast<uint32_t>(found);
    Slot &slot = slots_[index];
    if (slot.kind != kind || !slot.pointer) return {};
    if (OwnPin *own = own_pin(this, index))
      own->count++;
    else
      t_pins.push_back({this, index, kind, 1});
    slot.pins++;
    return Lease(this, index, slot.pointer);
  } catch (const std::exception &) {
    return {};
  }
}

void HandleTable::free_slot(uint32_t index) {
  Slot &slot = slots_[index];
  slot.state = State::free;
  slot.pointer = nullptr;
  free_.push_back(index);  // never allocates: reserved when the slot was made
}

void HandleTable::unpin(uint32_t index) noexcept {
  std::unique_lock lock(mutex_, std::defer_lock);
  try {
    lock.lock();
  } catch (const std::system_error &) {
    return;  // a lock the system refuses; nothing sound is left to do
  }
  Slot &slot = slots_[index];
  slot.pins--;
  if (OwnPin *own = own_pin(this, index); own && --own->count == 0) {
    *own = t_pins.back();
    t_pins.pop_back();
  }
  if (slot.state == State::retiring) {
    drained_.notify_all();
  } else if (slot.state == State::draining && slot.pins == 0) {
    free_slot(index);
  }
}

void *HandleTable::retire(jlong handle, HandleKind kind) noexcept {
  std::unique_lock lock(mutex_, std::defer_lock);
  try {
    lock.lock();
  } catch (const std::system_error &) {
    return nullptr;
  }
  const int64_t found = live_index(handle);
  if (found < 0 || slots_[static_cast<size_t>(found)].kind != kind) return nullptr;
  const auto index = static_cast<uint32_t>(found);
  slots_[index].state = State::retiring;
  const uint32_t own = own_pins(this, index);
  // slots_ may grow while we wait: index it afresh each time.
  drained_.wait(lock, [&] { return slots_[index].pins <= own; });
  Slot &slot = slots_[index];
  void *pointer = slot.pointer;
  slot.pointer = nullptr;
  slot.generation = slot.generation >= kMaxGeneration ? 1 : slot.generation + 1;
  if (slot.pins == 0)
    free_slot(index);
  else
    slot.state = State::draining;  // this thread's own pins free it when they end
  return pointer;
}

bool HandleTable::pinned_here(jlong handle) const noexcept {
  try {
    std::lock_guard lock(mutex_);
    const int64_t index = live_index(handle);
    return index >= 0 && own_pins(this, static_cast<uint32_t>(index)) > 0;
  } catch (const std::system_error &) {
    return false;
  }
}

bool HandleTable::pinning_here(HandleKind kind) const noexcept {
  return std::any_of(t_pins.begin(), t_pins.end(), [&](const OwnPin &p) { return p.table == this && p.kind == kind; });
}

HandleTable &handles() noexcept {
  // Never destroyed: looper threads may still end their pins while the process exits.
  alignas(HandleTable) static unsigned char storage[sizeof(HandleTable)];
  static HandleTable *table = new (storage) HandleTable;
  return *table;
}

}  // namespace glinto::jni
