// The hash is seeded per index, so a file cannot be made of names that all collide
// and turn the probing quadratic. Names are kept as C strings in the records, so a
// name read from a file is compared only up to a NUL byte inside it, as the records'
// copies of it would be.
#include "model/name_index.h"

#include <cstring>
#include <random>

#include "model/machine.h"

namespace zelbar_model {

NameIndex::NameIndex() : table_(16, Entry{0, kMissing}) {
  std::random_device device;
  seed_ = (uint64_t(device()) << 32) ^ device() ^ 0x9E3779B97F4A7C15ull;
}

uint32_t NameIndex::hashOf(std::string_view name) const {
  uint64_t h = seed_ ^ name.size();
  const char* p = name.data();
  size_t left = name.size();
  while (left >= 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    h = foldedProduct(h ^ word, 0xA0761D6478BD642Full);
    p += 8;
    left -= 8;
  }
  uint64_t tail = 0;
  std::memcpy(&tail, p, left);
  h = foldedProduct(h ^ tail, 0xE7037ED1A0B428DBull) ^ h;
  return static_cast<uint32_t>(h ^ (h >> 32));
}

uint32_t NameIndex::find(std::string_view name) const {
  uint32_t hash = hashOf(name);
  size_t mask = table_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Entry& e = table_[i];
    if (e.entry == kMissing) return kMissing;
    if (same(e, hash, name)) return values_[e.entry];
  }
}

void NameIndex::addFirst(std::string_view name, uint32_t value) {
  if (2 * (names_.size() + 1) > table_.size()) grow();
  uint32_t hash = hashOf(name);
  size_t mask = table_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    Entry& e = table_[i];
    if (e.entry == kMissing) {
      e = Entry{hash, static_cast<uint32_t>(names_.size())};
      names_.push_back(name);
      values_.push_back(value);
      return;
    }
    if (same(e, hash, name)) return;
  }
}

void NameIndex::grow() {
  std::vector<Entry> old(table_.size() * 2, Entry{0, kMissing});
  old.swap(table_);
  size_t mask = table_.size() - 1;
  for (const Entry& e : old) {
    if (e.entry == kMissing) continue;
    size_t i = e.hash & mask;
    while (table_[i].entry != kMissing) i = (i + 1) & mask;
    table_[i] = e;
  }
}

void NameIndex::clear() {
  table_.assign(16, Entry{0, kMissing});
  names_.clear();
  values_.clear();
}

std::string_view asCName(const char* begin, const char* end) {
  const void* nul = std::memchr(begin, '\0', static_cast<size_t>(end - begin));
  const char* stop = nul ? static_cast<const char*>(nul) : end;
  return std::string_view(begin, static_cast<size_t>(stop - begin));
}

}  // namespace zelbar_model
