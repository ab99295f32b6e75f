// A hash index of names beside one of the model's ordered lists (its groups, its
// material table): the list keeps its order and stays the record of truth, the index
// only finds the first entry of a name in constant time instead of walking the list.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace zelbar_model {

class NameIndex {
 public:
  static constexpr uint32_t kMissing = 0xFFFFFFFFu;

  NameIndex();

  // The value stored under name, or kMissing.
  uint32_t find(std::string_view name) const;

  // Stores value under name unless the name is there already: like a walk of the list
  // from its start, the index answers with the earliest entry of a name. The name's
  // bytes must outlive the index (they are the list entry's own name).
  void addFirst(std::string_view name, uint32_t value);

  void clear();

 private:
  // Open addressing with linear probing in one flat array of small entries, so that
  // the table stays cache-sized and growing it moves little: a lookup touches one
  // cache line of it, and the name only when 32 bits of the hash match.
  struct Entry {
    uint32_t hash;
    uint32_t entry;  // position in names_ and values_; kMissing marks an empty slot
  };

  uint32_t hashOf(std::string_view name) const;
  bool same(const Entry& e, uint32_t hash, std::string_view name) const {
    return e.hash == hash && names_[e.entry] == name;
  }
  void grow();

  std::vector<Entry> table_;
  std::vector<std::string_view> names_;
  std::vector<uint32_t> values_;
  uint64_t seed_;
};

// The part of [begin, end) that a C string copy of it keeps: up to the first NUL byte.
std::string_view asCName(const char* begin, const char* end);

}  // namespace zelbar_model
