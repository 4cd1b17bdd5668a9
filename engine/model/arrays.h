#pragma once
// Arrays indexed as the physics and the data file index them: from 1, and
// column-major where they have two or three extents (so a flat copy of the
// storage is the order in which the data file lists the values).
#include <array>
#include <cstddef>
#include <vector>

namespace zv {

// Fixed extent N, indices 1..N.
template <class T, int N>
struct Vec1 {
  std::array<T, N> v{};
  T& operator()(int i) { return v[static_cast<std::size_t>(i - 1)]; }
  const T& operator()(int i) const { return v[static_cast<std::size_t>(i - 1)]; }
  static constexpr int size() { return N; }
  T* data() { return v.data(); }
  const T* data() const { return v.data(); }
  bool operator==(const Vec1&) const = default;
};

// Fixed extents R x C, indices (1..R, 1..C), column-major.
template <class T, int R, int C>
struct Arr2 {
  std::array<T, static_cast<std::size_t>(R * C)> v{};
  T& operator()(int i, int j) { return v[static_cast<std::size_t>((j - 1) * R + (i - 1))]; }
  const T& operator()(int i, int j) const { return v[static_cast<std::size_t>((j - 1) * R + (i - 1))]; }
  static constexpr int rows() { return R; }
  static constexpr int cols() { return C; }
  T* data() { return v.data(); }
  const T* data() const { return v.data(); }
  bool operator==(const Arr2&) const = default;
};

// Extent fixed at run time, indices 1..size().
template <class T>
struct Dyn1 {
  std::vector<T> v;
  T& operator()(int i) { return v[static_cast<std::size_t>(i - 1)]; }
  const T& operator()(int i) const { return v[static_cast<std::size_t>(i - 1)]; }
  int size() const { return static_cast<int>(v.size()); }
  bool inRange(int i) const { return i >= 1 && i <= size(); }
};

// Extents R x cols() with R fixed, indices (1..R, 1..cols()), column-major.
template <class T, int R>
struct Dyn2 {
  std::vector<T> v;
  T& operator()(int i, int j) { return v[static_cast<std::size_t>(j - 1) * R + static_cast<std::size_t>(i - 1)]; }
  const T& operator()(int i, int j) const {
    return v[static_cast<std::size_t>(j - 1) * R + static_cast<std::size_t>(i - 1)];
  }
  int cols() const { return static_cast<int>(v.size() / R); }
};

}  // namespace zv
