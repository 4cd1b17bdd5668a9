/*
 * Builds the Qt kit: it makes the QApplication (offscreen when asked) unless one already exists,
 * then fills a Kit with pointers to its own groups. withScripted returns a copy of that Kit in
 * which a script's non-null events, boxes, files and dialogs replace the Qt ones, and it routes
 * the hard-copy options dialog to the script. The grab methods render the main window or a picture
 * to PNG.
 */
#include "kit/qt/qt_kit.h"

#include <QImage>

#include "kit/qt/qt_main_window.h"
#include "kit/qt/qt_plot_widget.h"

namespace kit {

namespace {

std::unique_ptr<QApplication> makeApplication(int& argc, char** argv, bool offscreen) {
  // With an application already running, none is made and app_ stays empty, so this kit never
  // destroys an application it did not make.
  if (QCoreApplication::instance() != nullptr) return nullptr;
  // An offscreen platform already asked for keeps its options (a screen of
  // another size through "offscreen:configfile=...").
  if (offscreen && !qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen")))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  auto app = std::make_unique<QApplication>(argc, argv);
  // Only the program ends the run: windows closing never quit it.
  QApplication::setQuitOnLastWindowClosed(false);
  return app;
}

}  // namespace

// app_ is declared first, so the application exists before any group is built; kit_ only points at
// members and is valid as long as this QtKit.
QtKit::QtKit(int& argc, char** argv, bool offscreen) : app_(makeApplication(argc, argv, offscreen)) {
  kit_.boxes = &boxes_;
  kit_.process = &process_;
  kit_.events = &events_;
  kit_.os = &os_;
  kit_.files = &files_;
  kit_.windows = &windows_;
  kit_.drawing = &drawing_;
  kit_.hardcopy = &hardcopy_;
  kit_.dialogs = &dialogs_;
}

QtKit::~QtKit() = default;

QWidget* QtKit::mainWidget() { return windows_.main(); }

// Process, operating system, windows, drawing and hard copy always stay the Qt ones. The options
// dialog is rerouted through answerOptionsFrom instead, which changes this kit as well as the
// returned copy.
Kit QtKit::withScripted(const Kit& scripted) {
  Kit k = kit_;
  if (scripted.events) k.events = scripted.events;
  if (scripted.boxes) k.boxes = scripted.boxes;
  if (scripted.files) k.files = scripted.files;
  if (scripted.dialogs) k.dialogs = scripted.dialogs;
  if (scripted.hardcopy) hardcopy_.answerOptionsFrom(scripted.hardcopy);
  return k;
}

bool QtKit::grabWindow(const std::string& pngFile) {
  QtMainWindow* w = windows_.main();
  if (w == nullptr) return false;
  return w->plot().grabImage().save(QString::fromStdString(pngFile), "PNG");
}

}  // namespace kit

namespace kit {

bool QtKit::grabPicture(int handle, int width, int height, const std::string& pngFile) {
  const QImage img = drawing_.pictureImage(handle, QSize(width, height));
  // A null image means there is no such picture, so nothing is written.
  return !img.isNull() && img.save(QString::fromStdString(pngFile), "PNG");
}

}  // namespace kit
