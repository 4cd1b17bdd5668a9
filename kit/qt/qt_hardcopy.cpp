/*
 * Records hard copy on Qt and writes it out at stop. A start checks the driver, picks a name (the
 * first free plotNNN.svg when none is given), makes or empties the file at once and opens a fresh
 * PictureDrawing. Each endPage moves a non-empty page's picture into pages_. Stop ends the last
 * page and hands the driver, the output form, units, pens and the held-file record to
 * writePlotFiles. Options live in options_ under their option number and are read back through
 * info as item minus 100, which is how both the dialog and stop find the output form.
 */
#include "kit/qt/qt_hardcopy.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QLineEdit>

#include <filesystem>
#include <optional>
#include <system_error>

#include "kit/files/file_lock.h"
#include "kit/files/write_target.h"
#include "kit/hardcopy_drivers.h"
#include "kit/plot_files/plot_pages.h"
#include "kit/qt/plot_file_writers.h"

namespace kit {

namespace {

// The output forms a driver offers, by the option that holds the choice.
struct Forms {
  int option = 0;
  QStringList names;
};

// A driver with no choice of form gives option 0 and no names, so the options dialog shows no form
// box for it.
Forms formsOf(int driver) {
  switch (driver) {
    case HC_POSTSCRIPT: return {HCO_POSTSCRIPT_FORM, {"PostScript", "Encapsulated PostScript (EPS)"}};
    case HC_BITMAP: return {HCO_BITMAP_FORM, {"PCX", "BMP", "BMP (same as BMP)", "PNG"}};
    case HC_METAFILE: return {HCO_METAFILE_FORM, {"WMF", "WMF (placeable)", "EMF"}};
    default: return {};
  }
}

// The number is padded to three digits: 7 gives plot007.svg and 123 gives plot123.svg.
QString plotName(int n) { return QStringLiteral("plot%1.svg").arg(n, 3, 10, QLatin1Char('0')); }

// A name for a start with none: the first free plotNNN.svg in the current
// folder, none when every number up to 999 is taken.
std::optional<std::string> freeName() {
  // At most 1000 names are tried, each checked in the current folder at the moment of the call.
  for (int n = 0; n <= 999; ++n) {
    const QString f = QDir::current().filePath(plotName(n));
    if (!QFile::exists(f)) return f.toStdString();
  }
  return std::nullopt;
}

std::string everyNameTaken() {
  return "Every plot file name from " + plotName(0).toStdString() + " to " + plotName(999).toStdString() +
         " is taken in " + QDir::current().absolutePath().toStdString() +
         ".\rNothing is recorded. Move some of these files away, or choose another name under Options.";
}

}  // namespace

int QtHardCopy::info(int item) {
  if (item == HCI_DRIVER) return driver_;
  // Every item other than the driver is an option number offset by 100: info(105) reads option 5,
  // and an option never set reads 0.
  const auto it = options_.find(item - 100);
  return it == options_.end() ? 0 : it->second;
}

void QtHardCopy::selectDriver(int driver) { driver_ = driver; }
void QtHardCopy::setOption(int option, int value) { options_[option] = value; }
void QtHardCopy::colourToPen(int colour, int pen) { pens_[colour] = pen; }

void QtHardCopy::optionsDialog(int& units, std::string& fileName) {
  // When another HardCopy answers the dialog, it alone changes units and name, and no Qt widget is
  // made.
  if (optionsFrom_ != nullptr) {
    optionsFrom_->optionsDialog(units, fileName);
    return;
  }
  QDialog dialog;
  dialog.setObjectName("hardCopyOptions");
  dialog.setWindowTitle(QObject::tr("Hard copy options"));
  auto* form = new QFormLayout(&dialog);
  auto* unitBox = new QComboBox(&dialog);
  unitBox->setObjectName("units");
  unitBox->addItems({QObject::tr("Points"), QObject::tr("Millimetres"), QObject::tr("Inches")});
  // A units value outside the three entries starts the box on Points.
  unitBox->setCurrentIndex(units >= 0 && units < unitBox->count() ? units : 0);
  form->addRow(QObject::tr("&Units"), unitBox);
  const Forms forms = formsOf(driver_);
  QComboBox* formBox = nullptr;
  if (!forms.names.isEmpty()) {
    formBox = new QComboBox(&dialog);
    formBox->setObjectName("form");
    formBox->addItems(forms.names);
    // Reads the form stored by setOption or by an earlier dialog; an out-of-range value starts the
    // box on the first form.
    const int now = info(100 + forms.option);
    formBox->setCurrentIndex(now >= 0 && now < formBox->count() ? now : 0);
    form->addRow(QObject::tr("Output &form"), formBox);
  }
  auto* name = new QLineEdit(QString::fromStdString(fileName), &dialog);
  name->setObjectName("fileName");
  name->setMinimumWidth(360);
  form->addRow(QObject::tr("Plot &file"), name);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  form->addRow(buttons);
  // Cancel leaves the units, the name and the stored form as they were.
  if (dialog.exec() != QDialog::Accepted) return;
  units = unitBox->currentIndex();
  fileName = name->text().toStdString();
  if (formBox != nullptr) options_[forms.option] = formBox->currentIndex();
}

std::string QtHardCopy::start(const std::string& fileName) {
  // A start while recording first finishes and writes the file already being recorded.
  if (recording_) stop();
  if (std::string why = hardCopyUnavailable(driver_); !why.empty()) return why;
  std::string name = fileName;
  // An empty name, or one made only of spaces, takes the first free plotNNN.svg.
  if (fileName.find_first_not_of(' ') == std::string::npos) {
    const std::optional<std::string> free = freeName();
    if (!free) return everyNameTaken();
    name = *free;
  }
  if (isHeldFile(&held_, name)) return "The plot file " + name + " cannot be written:\r" + held_.why;
  // Made (or emptied) now, so that a file that cannot be written is told at
  // once; cut only once it is known to be no file held open, here or by
  // another copy.
  const WriteTarget probe = openWriteTarget(
      name, {.flags = O_WRONLY | O_CREAT, .mode = 0666, .held = &held_, .devices = true, .cut = true});
  if (probe.fd < 0) return "The plot file " + name + " cannot be written:\r" + probe.why;
  // State changes only after every check has passed, so a refused start records nothing.
  file_ = name;
  pages_.clear();
  page_ = std::make_unique<PictureDrawing>();
  recording_ = true;
  ++serial_;
  return {};
}

void QtHardCopy::endPage() {
  if (!recording_) return;
  const Picture& drawn = page_->windowPicture();
  // An empty page is dropped, so page breaks with nothing drawn between them add no pages.
  if (!drawn.ops.empty()) pages_.push_back(drawn);
  page_->endPage();
}

std::vector<PlotFileError> QtHardCopy::stop() {
  if (!recording_) return {};
  endPage();
  recording_ = false;
  // Only the PostScript and bitmap drivers pass a chosen form; every other driver sends form 0.
  PlotFileJob job{driver_, 0, file_, units_, pens_, held_};
  if (driver_ == HC_POSTSCRIPT) job.form = info(HCI_POSTSCRIPT_FORM);
  if (driver_ == HC_BITMAP) job.form = info(HCI_BITMAP_FORM);
  // The pages are moved out and pages_ is cleared before writing, so the recorder keeps no pages
  // whatever the writers do.
  const std::vector<Picture> pages = std::move(pages_);
  pages_.clear();
  std::vector<PlotFileError> failed = writePlotFiles(job, pages);
  // The first page's file, made at the start, holds nothing when its page
  // could not be written at all.
  for (PlotFileError& f : failed) {
    std::error_code ec;
    // This counts only for an entry about the start's own file with no partial output. The file
    // must also not be held here or by another copy, and must be a regular file read as zero bytes
    // without error. Then removeCutShort takes it, and its result becomes partWritten.
    if (f.file == file_ && f.partWritten.empty() && !isHeldFile(&held_, file_) && f.reason != HELD_BY_ANOTHER_COPY &&
        std::filesystem::is_regular_file(file_, ec) && std::filesystem::file_size(file_, ec) == 0 && !ec)
      f.partWritten = removeCutShort(file_);
  }
  return failed;
}

}  // namespace kit
