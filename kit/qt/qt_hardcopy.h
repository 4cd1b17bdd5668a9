#pragma once
// Hard copy on Qt. While it records, the drawing group hands every drawing
// call to recorder() as well; each end page closes a page (an empty one is
// dropped). Stop writes the plot file with the selected driver and output
// form (kit/qt/plot_file_writers.h); the Windows-only drivers refuse to
// start and say so.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/hardcopy.h"
#include "kit/picture_drawing.h"

namespace kit {

class QtHardCopy : public HardCopy {
 public:
  explicit QtHardCopy(const PlotRect& units) : units_(units) {}

  int info(int item) override;
  void selectDriver(int driver) override;
  void setOption(int option, int value) override;
  void colourToPen(int colour, int pen) override;
  void optionsDialog(int& units, std::string& fileName) override;
  std::string start(const std::string& fileName) override;
  std::vector<PlotFileError> stop() override;
  bool recording() override { return recording_; }
  std::string recordingFile() override { return recording_ ? file_ : std::string(); }
  void holdFile(const HeldFile& held) override { held_ = held; }

  // Where drawing goes while recording (nullptr when not recording), and a
  // number that changes with every start, so the drawing group knows when to
  // hand over its current colour, character size and point.
  Drawing* recorder() { return recording_ ? page_.get() : nullptr; }
  int recordingSerial() const { return serial_; }
  // The end of a page: what was drawn since the last one becomes a page.
  void endPage();

  // The options dialog answered elsewhere (script mode); nullptr shows Qt's.
  void answerOptionsFrom(HardCopy* other) { optionsFrom_ = other; }
  // The name the last start wrote to, or will write to at stop.
  const std::string& fileName() const { return file_; }

 private:
  const PlotRect& units_;
  int driver_ = HC_SVG;
  std::map<int, int> options_;
  std::map<int, int> pens_;
  HardCopy* optionsFrom_ = nullptr;
  bool recording_ = false;
  int serial_ = 0;
  std::string file_;
  HeldFile held_;
  // Made afresh at every start (a PictureDrawing points into itself, so it
  // is never copied).
  std::unique_ptr<PictureDrawing> page_;
  std::vector<Picture> pages_;
};

}  // namespace kit
