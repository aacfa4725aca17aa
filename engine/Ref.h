#pragma once
#include <cstdint>
#include <vector>

namespace mf {

class Object;

// The table behind weak handles: a slot per live object and a generation that changes when the
// object goes, so every handle to it reads as null from then on.
class ObjectRegistry {
  public:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    static std::uint32_t Acquire(Object* object);
    static void Release(std::uint32_t slot);
    // Inline: every handle read asks it.
    static bool Alive(std::uint32_t slot, std::uint32_t generation) {
        return slot < slots_.size() && slots_[slot].generation == generation &&
               slots_[slot].object != nullptr;
    }
    static std::uint32_t Generation(std::uint32_t slot) { return slots_[slot].generation; }

  private:
    // Constant-initialised (an empty vector), so objects made during static initialisation are safe.
    static inline std::vector<Slot> slots_;
    static inline std::vector<std::uint32_t> freeSlots_;
};

// Base of everything a handle can point at (game objects and components).
class Object {
  public:
    Object() : slot_(ObjectRegistry::Acquire(this)), generation_(ObjectRegistry::Generation(slot_)) {}
    virtual ~Object() { ObjectRegistry::Release(slot_); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint32_t Slot() const { return slot_; }
    std::uint32_t Generation() const { return generation_; }

  private:
    std::uint32_t slot_;
    std::uint32_t generation_;
};

// A weak, generation-checked handle: tests false once its object is gone, never dangles.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {  // NOLINT: implicit on purpose, a handle is made wherever a pointer is given
        if (object) {
            object_ = object;
            slot_ = object->Slot();
            generation_ = object->Generation();
        }
    }
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const { return object_ && ObjectRegistry::Alive(slot_, generation_) ? object_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    // Get() == p, with the table asked only when the pointers match.
    bool operator==(const T* p) const {
        return object_ == p ? (p == nullptr || ObjectRegistry::Alive(slot_, generation_))
                            : (p == nullptr && !Get());
    }

  private:
    T* object_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace mf
