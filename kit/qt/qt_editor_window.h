#pragma once
// The text-editor child window: one file in a plain-text editor with its own
// File/Save (also Ctrl+S). A save writes as every save does
// (kit/files/whole_file_write.h), so a failed save leaves the old file, and asks
// first (Yes/No) when the file was changed on disk since the editor read it
// or last wrote it.
// The file's bytes are kept as read (kit/qt/editor_text.h): a save writes
// back every byte that was not edited; a character the file's encoding
// cannot hold is refused, and nothing is written. A file that exists but
// cannot be read is shown read-only and never saved over.
// Closing the window asks about unsaved changes (save, discard, cancel),
// then queues a close request carrying its handle; the window stays on the
// screen until the program closes it. A dialog's loop that takes the
// request and leaves the window lets it be edited and closed again.
#include <QMainWindow>
#include <QString>

#include "kit/files/file_stamp.h"
#include "kit/files/held_file.h"
#include "kit/qt/editor_text.h"

class QPlainTextEdit;

namespace kit {

class QtEventQueue;

class QtEditorWindow : public QMainWindow {
  Q_OBJECT
 public:
  // `held`: the file the program holds open, which a save refuses; it
  // outlives the window.
  QtEditorWindow(QtEventQueue& queue, int handle, const QString& file, const HeldFile& held,
                 QWidget* parent = nullptr);

  int handle() const { return handle_; }
  const QString& file() const { return file_; }
  QPlainTextEdit& editor() { return *edit_; }

  // Writes the text to the file; false (and the reason, blank when the
  // question about a file changed on disk was answered No) when it did not.
  // `untouched` is set false when the file on disk may have been cut short.
  bool save(QString* why = nullptr, bool* untouched = nullptr);
  // File/Save: saves, and shows a box when the save failed.
  void saveFromMenu();
  // With unsaved changes: asks to save them (a failed or declined save
  // counts as Cancel), discard them, or cancel. True when the window may
  // go: nothing unsaved, saved, or discarded.
  bool mayClose();
  // Its close request was handed out: the program closes the window now,
  // or the loop that took it left it, to be edited and closed again.
  void closeRequestTaken();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void load();
  QtEventQueue& queue_;
  const HeldFile& held_;
  int handle_;
  QString file_;
  QPlainTextEdit* edit_;
  EditorTextForm form_;  // how the file was read, so a save writes it the same way
  QString unread_;       // why the file could not be read; empty when it was
  FileStamp stamp_;      // the file as read or last written
  bool requestWaiting_ = false;  // a close request is queued, not yet handed out
};

}  // namespace kit
