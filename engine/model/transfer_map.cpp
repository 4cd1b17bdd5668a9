/*
 * Sorts a transfer matrix into the shape its zero entries allow and sends it to the transfer
 * kernel built for that shape. Also tests and clears the entries that couple the (x, x', delta)
 * and (y, y') groups.
 */
#include "engine/model/transfer_map.h"

namespace zv {

MapShape TransferMap::shapeOf(const Mat5& r) {
  // Shapes are tried in the listed order, and the first whose mask covers every nonzero entry
  // wins.
  for (MapShape s : {MapShape::Uncoupled, MapShape::Dispersive, MapShape::Rotation, MapShape::Solenoid,
                      MapShape::Transverse}) {
    bool fits = true;
    for (int i = 0; i < 5 && fits; ++i)
      for (int k = 0; k < 5 && fits; ++k) fits = mayBeNonzero(s, i, k) || r.m[static_cast<unsigned>(i * 5 + k)] == 0.0;
    if (fits) return s;
  }
  return MapShape::Dense;
}

bool decoupled(const Mat5& m) {
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j)
      if (inXGroup(i) != inXGroup(j) && m.m[static_cast<unsigned>(i * 5 + j)] != 0.0) return false;
  return true;
}

void clearCoupling(Mat5& m) {
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j)
      if (inXGroup(i) != inXGroup(j)) m.m[static_cast<unsigned>(i * 5 + j)] = 0.0;
}

// RT is formed once here, so every step with this map reuses it.
TransferMap::TransferMap(const Mat5& r) : R(r), RT(transpose(r)), shape(shapeOf(r)) {}

void transfer(const TransferMap& m, Mat5& SIG, Mat5& RM) {
  // Each case calls the template with D left false, so the decoupled shortcuts are never taken
  // through this call.
  switch (m.shape) {
    case MapShape::Uncoupled: transfer<MapShape::Uncoupled>(m, SIG, RM); return;
    case MapShape::Dispersive: transfer<MapShape::Dispersive>(m, SIG, RM); return;
    case MapShape::Rotation: transfer<MapShape::Rotation>(m, SIG, RM); return;
    case MapShape::Solenoid: transfer<MapShape::Solenoid>(m, SIG, RM); return;
    case MapShape::Transverse: transfer<MapShape::Transverse>(m, SIG, RM); return;
    case MapShape::Dense: transfer<MapShape::Dense>(m, SIG, RM); return;
  }
}

}  // namespace zv
