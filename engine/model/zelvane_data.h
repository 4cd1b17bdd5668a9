#pragma once
// The beam-line model and the shared state of a run: the element table, the
// incoming beam, the reference particle, trace settings and results, and the
// groups the plots, matching, hold store and data file work on. Plain data:
// routines take the record by reference.
#include <array>
#include <string>
#include <vector>

#include "engine/model/arrays.h"
#include "engine/model/mat5.h"

namespace zv {

// Element type codes NT.
enum ElementType : int {
  NT_END = 0,
  NT_DRIFT = 1,
  NT_LENS = 2,
  NT_QUAD = 3,
  NT_PMQ = 4,
  NT_SOLENOID = 5,
  NT_DOUBLET = 6,
  NT_TRIPLET = 7,
  NT_BEND = 8,
  NT_EDGE = 9,
  NT_COLUMN = 10,
  NT_RFQ = 11,
  NT_CURRENT = 12,
  NT_MAGRAMP = 13,
  NT_WIGGLER = 14,
  NT_ROTATE = 15,
  NT_RFQB = 16,
};

// A type code that names an element (1..16); 0 and every other value end
// the line a trace follows.
inline bool isElementType(int nt) { return nt >= NT_DRIFT && nt <= NT_RFQB; }

struct ZELVANE_DATA {
  // ---- Element table (sized once by ARRAYSETUP) ----
  int NELMAX = 10000;
  Dyn1<int> NT;            // type of element n; the first 0 ends the line
  Dyn2<double, 5> A;       // A(i, n): parameter i of element n
  Dyn1<std::string> CMT;   // label of element n, 8 characters
  Dyn1<double> A_VEC;      // flat copy of A in column order (data-file reader)
  Dyn1<double> DIST;       // DIST(n): entrance of element n [mm], 1..NELMAX+1
  int NE = 0;
  int NTPMQ = 4;
  int NTCOLUMN = 10;

  // ---- Trace and display ranges ----
  int N1 = 1, N2 = 3;
  int NEL1 = 0, NEL2 = 0;
  int NP1 = 0, NP2 = 0;

  // ---- Initial beam ----
  Vec1<double, 4> BEAMI{{1.0, 0.1, -1.0, 0.1}};  // alpha x, beta x, alpha y, beta y
  Vec1<double, 2> EMITI{{9.0, 9.0}};            // mm mrad
  Vec1<double, 4> BEAMCI{};                     // centroid x, x', y, y'
  Mat5 SIGI{};
  double DPOP = 0.0;  // 1e-3
  double XI = 0.0;    // mA
  int IBS = 0;
  Mat5 RRRI = Mat5::identity();

  // ---- Reference particle and RF ----
  double ER = 938.271998;  // MeV
  double Q = 1.0;
  double W = 0.9;       // MeV
  double FREQ = 425.0;  // MHz
  double WAVEL = 0.0;   // mm

  // ---- Running reference particle (set by a trace, kept after it) ----
  double WW = 0.0;
  double BG = 0.0;
  double GAM = 0.0;
  double BETA = 0.0;
  double PHI = 0.0;  // rad
  double BRHOF = 0.0;
  double SCON = 0.0;
  double SCL = 0.0;
  double DIR = 1.0;
  // Running beam current [mA]: XI at the start of a trace (after a hold slot
  // has been taken), changed by each current change (type 12), read by every
  // map for space charge and kept as the end current of the latest trace.
  // XI itself stays the input current.
  double XIRUN = 0.0;

  // ---- Trace settings ----
  double SMAX = 5.0;
  double PQSMAX = 2.5;
  double PQEXT = 2.5;
  int ICHROM = 0;
  double AFCTOR = 1.0;

  // ---- Trace state and results ----
  bool TRACED = false;  // a trace has run since the last data-file read
  // Where the latest trace stopped short of its end: the element (0 when it
  // reached its end), and whether a step there would have brought the beam
  // to rest (ATREST, set by the energy steps; else the beam stopped being
  // finite after STOPNEL).
  int STOPNEL = 0;
  bool ATREST = false;
  Mat5 SIG{};
  Mat5 RM{};
  Mat5 R{};
  Vec1<double, 4> BEAMO{};
  Vec1<double, 2> EMITO{};
  Vec1<double, 4> BEAMC{};
  int IDISC = 0;
  int JPLT = 0;
  int NEL = 0;
  double DIS = 0.0, PDIS = 0.0;
  bool CONTAINSPMQ = false, CONTAINSCOLUMN = false;
  // Element numbers (ascending, within 1..NE) of the PMQs and the columns,
  // listed with CONTAINSPMQ/CONTAINSCOLUMN once per trace so that the field
  // sums and the fringe search visit only those elements.
  std::vector<int> PMQLIST, COLLIST;
  int MXAPER = 0;
  double XPI = 0.0, YPI = 0.0;
  double BCXI = 0.0, BCYI = 0.0;
  double XPIMX = 0.0, YPIMX = 0.0, BCXIMX = 0.0, BCYIMX = 0.0, PCXIMX = 0.0, PCYIMX = 0.0, APIRMX = 0.0;
  double PCXMAX = 0.0, PCYMAX = 0.0, APRMAX = 0.0;
  int IYPH = 0, IDASH = 0;
  Vec1<int, 2> IX_PCOM{}, IYX_PCOM{}, IYY_PCOM{};

  // ---- Matching, fitting and printout ----
  int MT = 0;
  int NC = 0;
  int NIT = 10;
  double DELTA = 5e-05;
  Vec1<double, 4> BEAMF{};
  Arr2<int, 2, 4> MP{};
  Vec1<int, 4> MPP{}, MPE{};
  Arr2<int, 3, 4> MVC{};
  Vec1<std::string, 4> CMV{};  // text 12
  Vec1<double, 4> X{}, F{};
  double FC = 0.0;
  int NV = 0;
  int JF = 0;
  int NPRIN = 0;
  Arr2<int, 2, 20> IJPRIN{};
  Vec1<int, 20> PP{}, PE{};
  Vec1<double, 10> EXTRA{};
  int NXTRA = 0;

  // ---- Phase advance; emittance from three widths ----
  Vec1<double, 2> PA{};
  Vec1<double, 4> BMP{};
  Vec1<int, 3> LOC{};
  Vec1<double, 3> XHW{}, YHW{};

  // ---- Hold store: slots 1..14 beams, 15..40 transfer matrices ----
  Arr2<double, 4, 14> HOLD{};
  Arr2<double, 4, 14> BEAMCS{};
  Vec1<std::string, 40> CMTHLD{};  // text 64
  Vec1<double, 40> XXI{}, WS{};
  std::array<Mat5, 40> SIGS{};  // SIGS[slot-1]; use sigs(slot)
  std::array<Mat5, 40> HRM{};
  Mat5& sigs(int slot) { return SIGS[static_cast<std::size_t>(slot - 1)]; }
  const Mat5& sigs(int slot) const { return SIGS[static_cast<std::size_t>(slot - 1)]; }
  Mat5& hrm(int slot) { return HRM[static_cast<std::size_t>(slot - 1)]; }
  const Mat5& hrm(int slot) const { return HRM[static_cast<std::size_t>(slot - 1)]; }

  // ---- Plot limits, scales and geometry ----
  double XM = 25.0, XPM = 10.0, YM = 25.0;
  double XMI = 0.0, XPMI = 0.0, XMF = 0.0, XPMF = 0.0;
  double XC = 0.0;
  double BETAX = 0.0, BETAY = 0.0;
  double XCON = 0.0, YCON = 0.0, PCON = 0.0, BXCON = 0.0, BYCON = 0.0;
  int IXL = 0, IYM = 0;
  Vec1<int, 4> MRG{{100, 3900, 75, 3025}};
  int IXW = 900, IYW = 900, IYP = 1100;
  std::array<int, 16> COLOR{223, 159, 31, 96, 64, 192, 239, 128, 129, 191, 63, 16, 64, 95, 127, 100};  // COLOR[0..15]
  Vec1<int, 4> IXY{};
  Vec1<double, 4> XY{};
  double SIZELAST = 0.0;
  double PLTOX = 0.0, PLTOY = 0.0;

  // ---- Screen text cursor ----
  int IX = 0, IY = 0;
  int LOWR = 0;
  int ICSH = 30, ICSV = 50;

  // ---- Data-file tables and texts ----
  // The names the data file accepts: 1..29 arrays, 30..31 text scalars,
  // 32..67 numeric scalars.
  Vec1<std::string, 67> NLV{{"NT",     "CMT",    "A",     "CMTHLD", "WS",    "XXI",     "HOLD",  "SIGS",   "HRM",
                             "SIGI",   "BEAMI",  "BEAMO", "BEAMF",  "BEAMCI", "EMITI",  "EMITO", "MP",     "MPP",
                             "MPE",    "PP",     "PE",    "MVC",    "IJPRIN", "MRG",    "LOC",   "XHW",    "YHW",
                             "EXTRA",  "CMV",    "COMMENT", "COMENT", "FREQ", "ER",     "Q",     "W",      "XI",
                             "PQEXT",  "PQSMAX", "SMAX",  "DELTA",  "ICHROM", "N1",     "N2",    "NEL1",   "NEL2",
                             "NP1",    "NP2",    "MT",    "NC",     "NIT",   "IBS",     "XM",    "XPM",    "YM",
                             "NPRIN",  "IXW",    "IYW",   "IYP",    "NXTRA", "XMI",     "XPMI",  "XMF",    "XPMF",
                             "XC",     "BETAX",  "BETAY", "DPOP"}};
  // Extents of the arrays 1..29 (0: no such dimension). Those of NT, CMT and
  // the second of A follow NELMAX and are set again by ARRAYSETUP.
  Arr2<int, 3, 29> NDM{{10000, 0, 0, 10000, 0, 0, 5, 10000, 0, 40, 0, 0, 40, 0, 0, 40, 0, 0, 4, 14, 0, 5, 5, 40, 5, 5, 40,
                        5, 5, 0, 4, 0, 0, 4, 0, 0, 4, 0, 0, 4, 0, 0, 2, 0, 0, 2, 0, 0, 2, 4, 0, 4, 0, 0, 4, 0, 0,
                        20, 0, 0, 20, 0, 0, 3, 4, 0, 2, 20, 0, 4, 0, 0, 3, 0, 0, 3, 0, 0, 3, 0, 0, 10, 0, 0, 4, 0, 0}};
  // Flat column-major working copies of the arrays of rank 2 and 3 (the
  // data-file reader fills them; RESHAPEARRAYS copies them back), with
  // their shapes (ISHAPEA_*) and lengths (ISHAPEV_*).
  Vec1<double, 56> HOLD_VEC{};
  Vec1<double, 1000> HRM_VEC{};
  Vec1<double, 1000> SIGS_VEC{};
  Vec1<double, 25> SIGI_VEC{};
  Vec1<int, 8> MP_VEC{};
  Vec1<int, 12> MVC_VEC{};
  Vec1<int, 40> IJPRIN_VEC{};
  Vec1<int, 2> ISHAPEA_A{{5, 10000}};
  Vec1<int, 2> ISHAPEA_HOLD{{4, 14}};
  Vec1<int, 3> ISHAPEA_SIGS{{5, 5, 40}};
  Vec1<int, 3> ISHAPEA_HRM{{5, 5, 40}};
  Vec1<int, 2> ISHAPEA_SIGI{{5, 5}};
  Vec1<int, 2> ISHAPEA_MP{{2, 4}};
  Vec1<int, 2> ISHAPEA_MVC{{3, 4}};
  Vec1<int, 2> ISHAPEA_IJPRIN{{2, 20}};
  Vec1<int, 1> ISHAPEV_A{{50000}};
  Vec1<int, 1> ISHAPEV_HOLD{{56}};
  Vec1<int, 1> ISHAPEV_SIGS{{1000}};
  Vec1<int, 1> ISHAPEV_HRM{{1000}};
  Vec1<int, 1> ISHAPEV_SIGI{{25}};
  Vec1<int, 1> ISHAPEV_MP{{8}};
  Vec1<int, 1> ISHAPEV_MVC{{12}};
  Vec1<int, 1> ISHAPEV_IJPRIN{{40}};
  std::string NLISTFOUND;    // text 8
  std::string ERRORSUMMARY;  // text 64
  std::string COMENT;        // text 60
  std::string COMMENT;       // text 60
  Vec1<std::string, 18> ELEMENT{{"Drift", "Thin lens", "Quad", "PMQ", "Selenoid", "Doublet", "Triplet", "Bend",
                                 "Edge", "RF Gap", "RFQ Cell", "??", "???", "Wiggler", "Rot&Tran", "repeat",
                                 "User 1", "User 2"}};
  int NELS = 15;
  Vec1<int, 15> NPAR{{1, 3, 2, 4, 4, 3, 5, 3, 5, 5, 5, 1, 3, 5, 1}};

  // ---- Command and system state ----
  int NTP = 0;
  std::string OS = "LINUX";  // decides which hard-copy drivers are offered
  std::string SLASH = "/";
};

}  // namespace zv
