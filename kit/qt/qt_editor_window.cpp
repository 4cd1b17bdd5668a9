#include "kit/qt/qt_editor_window.h"

#include <QCloseEvent>
#include <QFile>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTextStream>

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
  QFile f(file_);
  if (f.open(QIODevice::ReadOnly | QIODevice::Text)) edit_->setPlainText(QString::fromLocal8Bit(f.readAll()));
  edit_->document()->setModified(false);
}

bool QtEditorWindow::save(QString* why) {
  QSaveFile out(file_);
  // Unbuffered, so a short write shows in write()'s count before the rename
  // rather than being lost in a flush.
  if (out.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Unbuffered)) {
    const QByteArray bytes = edit_->toPlainText().toLocal8Bit();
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
  edit_->setReadOnly(false);
}

}  // namespace kit
