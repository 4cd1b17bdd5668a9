#pragma once
// Hard copy: the choice of driver, its options, and the recording of a plot
// file. Between start and stop every drawing call (whatever its target) also
// goes to the plot file; each end page is a page boundary there.
#include <string>
#include <vector>

#include "kit/files/held_file.h"

namespace kit {

// Why a plot file could not be written: the file and the system's words,
// and what became of the part written, in words for a message box (blank
// when nothing of it was written).
struct PlotFileError {
  std::string file;
  std::string reason;
  std::string partWritten;
};

// Driver numbers, as the Driver menu items 42000 + n name them.
enum HardCopyDriver : int {
  HC_HPGL = 1,
  HC_POSTSCRIPT = 2,
  HC_SVG = 3,
  HC_PCL = 4,
  HC_BITMAP = 6,
  HC_DXF = 8,
  HC_CGM = 9,
  HC_PRINTMANAGER = 10,
  HC_METAFILE = 11,
  HC_HPGL2 = 12,
};

// Options by number. The output forms are read back as info(100 + n).
enum HardCopyOption : int {
  HCO_POSTSCRIPT_FORM = 22,  // 0 PostScript, 1 EPS
  HCO_BITMAP_FORM = 26,      // 0 PCX, 1 or 2 BMP, 3 PNG
  HCO_METAFILE_FORM = 27,    // 0 or 1 WMF, 2 EMF
};

// Info items.
enum HardCopyInfo : int {
  HCI_DRIVER = 100,           // the selected driver
  HCI_POSTSCRIPT_FORM = 122,  // the output forms of the options above
  HCI_BITMAP_FORM = 126,
  HCI_METAFILE_FORM = 127,
};

class HardCopy {
 public:
  virtual ~HardCopy() = default;

  // HCI_DRIVER, or 100 + an option number; an unknown item gives 0.
  virtual int info(int item) = 0;
  virtual void selectDriver(int driver) = 0;
  virtual void setOption(int option, int value) = 0;
  // Plotter pen for a kit colour number (the HP-GL pen table).
  virtual void colourToPen(int colour, int pen) = 0;

  // The options dialog: both values are shown and come back as the user
  // left them (unchanged when the dialog is cancelled).
  virtual void optionsDialog(int& units, std::string& fileName) = 0;

  // Starts recording into fileName with the selected driver (a blank name
  // lets the kit choose one). Returns a blank text when recording runs,
  // otherwise the reason it does not, in words for a message box.
  virtual std::string start(const std::string& fileName) = 0;
  // Ends recording and writes the plot file (a driver that writes a file per
  // page names page n >= 2 with "-n" before the extension, and writes every
  // page it can); nothing when none records. Returns each file that could
  // not be written and why, in page order: none when all were.
  virtual std::vector<PlotFileError> stop() = 0;
  virtual bool recording() = 0;
  // The file being recorded into (its first page's), blank when none records.
  virtual std::string recordingFile() { return {}; }
  // The file the program holds open now (none: its file does not exist): no
  // plot file or page of one is written over it.
  virtual void holdFile(const HeldFile& /*held*/) {}
};

}  // namespace kit
