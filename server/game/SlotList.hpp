#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <initializer_list>
#include <ranges>
#include <span>

namespace server::game {

/**
 * Up to five slots of a hand (0 to 4), held in place: a win is found for every hand the server deals,
 * and a list on the heap would cost that more than finding it.
 */
class SlotList {
 public:
  using value_type = int;
  using const_iterator = const int*;
  using iterator = const_iterator;

  constexpr SlotList() = default;
  constexpr explicit SlotList(std::span<const int> slots) {
    for (int slot : slots) push_back(slot);
  }
  constexpr SlotList(std::initializer_list<int> slots) : SlotList(std::span<const int>(slots.begin(), slots.size())) {}

  /** The slots whose bits are set (bit i for slot i), left to right, without a branch on each bit. */
  static constexpr SlotList ofMask(unsigned mask);

  constexpr void push_back(int slot) {
    assert(_size < _slots.size());
    _slots[_size++] = slot;
  }
  constexpr const int* begin() const { return _slots.data(); }
  constexpr const int* end() const { return _slots.data() + _size; }
  constexpr std::size_t size() const { return _size; }
  constexpr bool empty() const { return _size == 0; }

  friend bool operator==(const SlotList& a, const SlotList& b) { return std::ranges::equal(a, b); }
  /** Compares with any list of slots, such as a `std::vector<int>`. */
  template <std::ranges::input_range List>
  friend bool operator==(const SlotList& a, const List& b) {
    return std::ranges::equal(a, b);
  }

 private:
  std::array<int, 5> _slots{};
  std::size_t _size = 0;
};

/** Every list of slots, by its mask. */
inline constexpr auto kSlotListsByMask = [] {
  std::array<SlotList, 1u << 5> lists{};
  for (unsigned mask = 0; mask < lists.size(); ++mask)
    for (int slot = 0; slot < 5; ++slot)
      if ((mask >> slot) & 1u) lists[mask].push_back(slot);
  return lists;
}();

constexpr SlotList SlotList::ofMask(unsigned mask) { return kSlotListsByMask[mask & (kSlotListsByMask.size() - 1)]; }

}  // namespace server::game
