#pragma once

#include <array>
#include <cstring>
#include <type_traits>
#include <typeinfo>

namespace platform::signals {

/**
 * The identity of a listener given as an object and one of its members, so that adding it again can be
 * recognised and naming it again removes it. A default key belongs to a plain function: it matches
 * nothing, not even another default key.
 */
class MemberKey {
 public:
  MemberKey() = default;
  template <typename Method>
  requires std::is_member_function_pointer_v<Method> MemberKey(const void* object, Method method)
      : _object(object), _type(&typeid(Method)) {
    static_assert(sizeof(Method) <= sizeof(_bytes), "unsupported member pointer size");
    std::memcpy(_bytes.data(), &method, sizeof(Method));
  }

  /** The object of a member listener; null for a function. */
  const void* object() const { return _object; }

  /** Same object and same member. Members of different classes may share their bytes, so the type counts too. */
  bool matches(const MemberKey& other) const {
    return _type && other._type && _object == other._object && *_type == *other._type && _bytes == other._bytes;
  }

 private:
  const void* _object = nullptr;
  std::array<unsigned char, 2 * sizeof(void*)> _bytes{};
  const std::type_info* _type = nullptr;
};

}  // namespace platform::signals
