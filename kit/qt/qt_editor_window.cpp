#include "kit/qt/qt_editor_window.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSaveFile>

#include "kit/qt/qt_event_queue.h"

namespace kit {

QtEditorWindow::QtEditorWindow(QtEventQueue& queue, int handle, const QString& file, QWidget* parent)
    : QMainWindow(parent, Qt::Window), queue_(queue), handle_(handle), file_(file) {
  edit_ = new QPlainTextEdit(this);
  edit_->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont mono("Monospace");
  mono.setStyleHint(QFont::TypeWriter);
  edit_->setFont(mono);
  setCentralWidget(edit_);

  QMenu* fileMenu = menuBar()->addMenu(tr("&File"));
  QAction* saveAction = fileMenu->addAction(tr("&Save"));
  saveAction->setShortcut(QKeySequence::Save);
  connect(saveAction, &QAction::triggered, this, &QtEditorWindow::saveFromMenu);
  load();
}

void QtEditorWindow::load() {
  // A file not there yet is an empty text that a save creates; one that is
  // there is read whole, or the editor holds nothing to save over it.
  const QFileInfo info(file_);
  QByteArray bytes;
  if (info.exists()) {
    QFile f(file_);
    // Only a plain file is read: opening a FIFO would wait for a writer.
    if (!info.isFile())
      unread_ = tr("Not a plain file");
    else if (!f.open(QIODevice::ReadOnly))
      unread_ = f.errorString();
    else if (bytes = f.readAll(); f.error() != QFileDevice::NoError)
      unread_ = f.errorString();
  }
  if (unread_.isEmpty()) {
    const EditorText t = editorTextFromBytes(bytes);
    form_ = t.form;
    edit_->setPlainText(t.text);
  } else {
    edit_->setReadOnly(true);
    edit_->setPlaceholderText(tr("The file could not be read:\n%1\n\n%2").arg(file_, unread_));
  }
  edit_->document()->setModified(false);
}

bool QtEditorWindow::save(QString* why) {
  if (!unread_.isEmpty()) {
    if (why) *why = tr("The editor holds none of its text, since it could not be read (%1).").arg(unread_);
    return false;
  }
  // The document's raw text: toPlainText() would also turn U+00A0 into a blank.
  const EditorBytes encoded = editorTextToBytes(edit_->document()->toRawText(), form_);
  if (!encoded.refused.isEmpty()) {
    if (why) *why = encoded.refused;
    return false;
  }
  QSaveFile out(file_);
  // Unbuffered, so a short write shows in write()'s count before the rename
  // rather than being lost in a flush.
  if (out.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Unbuffered)) {
    const QByteArray& bytes = encoded.bytes;
    if (out.write(bytes) == bytes.size() && out.commit()) {
      edit_->document()->setModified(false);
      return true;
    }
  }
  if (why) *why = out.errorString();
  out.cancelWriting();
  return false;
}

void QtEditorWindow::saveFromMenu() {
  QString why;
  if (!save(&why))
    QMessageBox::warning(this, windowTitle(),
                         tr("The file could not be saved:\n%1\n\n%2\n\nThe file on disk is unchanged.").arg(file_, why));
}

bool QtEditorWindow::mayClose() {
  if (!edit_->document()->isModified()) return true;
  const auto answer = QMessageBox::question(this, windowTitle(), tr("Save the changes to\n%1?").arg(file_),
                                            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                            QMessageBox::Save);
  if (answer == QMessageBox::Cancel) return false;
  if (answer == QMessageBox::Save) {
    QString why;
    if (!save(&why)) {
      QMessageBox::warning(this, windowTitle(), tr("The file could not be saved:\n%1\n\n%2").arg(file_, why));
      return false;
    }
  }
  return true;
}

void QtEditorWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
  // Asked and answered already; the program closes the window when it takes the request.
  if (requestWaiting_) return;
  if (!mayClose()) return;
  // Answered: an end of the program before it takes the request asks no
  // more, and nothing typed until then can be closed away unasked.
  edit_->document()->setModified(false);
  edit_->setReadOnly(true);
  requestWaiting_ = true;
  WIN_MESSAGE m;
  m.WIN = handle_;
  queue_.push(EV_CLOSEREQUEST, m);
}

void QtEditorWindow::closeRequestTaken() {
  requestWaiting_ = false;
  edit_->setReadOnly(!unread_.isEmpty());
}

}  // namespace kit
