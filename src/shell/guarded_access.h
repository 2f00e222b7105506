// Guarded element access. An index out of range is a program error that must not crash the game
// silently: it goes to both logs, the program is told to close through its normal shutdown, and the
// caller still gets a usable element so the current frame can finish.
#pragma once
#include <iterator>
#include <list>
#include <string>
#include <vector>

void ReportBadIndex(const char* format, int index, int size, int elementSize);

// An empty vector has no element 0 to hand out; rather than throwing an error that nobody catches,
// it yields a value-initialised element kept per type (a caller writing into it changes it for
// later failures, as with ListAt).
template <class T>
T& GuardedDummy() {
  static T dummy{};
  return dummy;
}

template <class T, class A>
T& VecAt(std::vector<T, A>& v, int i) {
  if (i >= 0 && static_cast<std::size_t>(i) < v.size()) return v[static_cast<std::size_t>(i)];
  ReportBadIndex("err V[%d] ( %d , %d )", i, static_cast<int>(v.size()), static_cast<int>(sizeof(T)));
  if (v.empty()) return GuardedDummy<T>();
  return v[0];
}

template <class T, class A>
const T& VecAt(const std::vector<T, A>& v, int i) {
  return VecAt(const_cast<std::vector<T, A>&>(v), i);
}

template <class T, class A>
T& ListAt(std::list<T, A>& l, int i) {
  if (i >= 0 && static_cast<std::size_t>(i) < l.size()) return *std::next(l.begin(), i);
  ReportBadIndex("err L[%d] ( %d , %d )", i, static_cast<int>(l.size()), static_cast<int>(sizeof(T)));
  return GuardedDummy<T>();
}

template <class T, class A>
const T& ListAt(const std::list<T, A>& l, int i) {
  return ListAt(const_cast<std::list<T, A>&>(l), i);
}

void VecFillInt(std::vector<int>& v, int value);
void VecFillByte(std::vector<unsigned char>& v, unsigned char value);
