#include "kit/qt/qt_editor_window.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCloseEvent>
#include <QFile>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <cerrno>

#include "kit/files/editor_save.h"
#include "kit/files/plain_file_open.h"
#include "kit/qt/qt_event_queue.h"

namespace kit {

QtEditorWindow::QtEditorWindow(QtEventQueue& queue, int handle, const QString& file, const HeldFile& held,
                               QWidget* parent)
    : QMainWindow(parent, Qt::Window), queue_(queue), held_(held), handle_(handle), file_(file) {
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
  // Before the read: a change made while it reads counts as one made after it.
  stamp_ = fileStamp(QFile::encodeName(file_).toStdString());
  load();
}

void QtEditorWindow::load() {
  // A file not there yet is an empty text that a save creates; one that is
  // there is read whole, or the editor holds nothing to save over it. Only
  // a plain file is read, and the open does not block: a FIFO, even one put
  // in the file's place after the program looked at it, would wait for a
  // writer.
  QByteArray bytes;
  const PlainFileOpen o = openPlainFile(QFile::encodeName(file_).toStdString(), O_RDONLY);
  if (o.fd < 0) {
    if (o.err != ENOENT) unread_ = QString::fromLocal8Bit(o.why);
  } else {
    QFile f;
    if (!f.open(o.fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
      unread_ = f.errorString();
      ::close(o.fd);
    } else if (bytes = f.readAll(); f.error() != QFileDevice::NoError) {
      unread_ = f.errorString();
    }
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

bool QtEditorWindow::save(QString* why, bool* untouched) {
  if (untouched) *untouched = true;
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
  const QByteArray& bytes = encoded.bytes;
  const FileWriteResult r =
      saveEditorText(QFile::encodeName(file_).toStdString(), bytes.toStdString(), stamp_, [this](const std::string& q) {
        return QMessageBox::question(this, windowTitle(), QString::fromLocal8Bit(q), QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
      }, &held_);
  if (r.written()) {
    edit_->document()->setModified(false);
    return true;
  }
  const std::string damage = damageText(r);
  if (untouched) *untouched = damage.empty();
  // Declined: nothing to tell.
  if (why) *why = r.declined ? QString() : QString::fromLocal8Bit(r.why + (damage.empty() ? "" : "\n\n" + damage));
  return false;
}

void QtEditorWindow::saveFromMenu() {
  QString why;
  bool untouched = true;
  if (!save(&why, &untouched) && !why.isEmpty())
    QMessageBox::warning(this, windowTitle(),
                         tr("The file could not be saved:\n%1\n\n%2").arg(file_, why) +
                             (untouched ? tr("\n\nThe file on disk is unchanged.") : QString()));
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
      if (!why.isEmpty())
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
