// One level's events: each event's envelope (id, type, the header every type shares) written in
// code, its "details" from the type's row of the event table (EventDetails.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Design.hpp"
#include "EventTable.hpp"

namespace gen {

class EventWriter {
 public:
  // width and height: the level's.
  EventWriter(Design& d, int width, int height) : d_(d), rng_(d.rng()), width_(width), height_(height) {}

  void event(int id, std::string_view type);

 private:
  // Events.cpp: the envelope and the parts that rows share with it.
  void eventType(std::string_view type);
  void header();
  void picture2();
  void monsterEntry();
  void monsterEntryMembers();
  void money();
  void itemList(std::string_view name);
  void destination(const Names& members);

  // EventDetails.cpp: a row of the table.
  void details(std::string_view type);
  // Each writes the field at `at` for the repeat's count n and returns the index after it.
  size_t field(size_t at, int n);
  size_t scope(const Field& f, size_t at, int n);
  size_t repeat(const Field& f, size_t at);
  void member(const Field& f, int n);
  void words(const Field& f);
  // The fields from `at` up to the End that closes them (the index after it) or the row's end.
  size_t fields(size_t at, int n);
  // The index after the field at `at`, writing nothing.
  size_t skip(size_t at) const;
  bool kept(const Value& v, int n);
  std::string textOf(const Value& v, int n);
  int64_t numberOf(const Value& v);

  Design& d_;
  Rng& rng_;
  int width_, height_;
  std::string last_;  // the value drawn last, for IfLast
};

}  // namespace gen
