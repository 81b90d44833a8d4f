#include "qt/main_window.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>
#include <vector>

#include "qt/app_icon.h"
#include "qt/fonts.h"
#include "qt/widgets/accessible.h"
#include "qt/widgets/chart.h"
#include "qt/widgets/indicator.h"
#include "qt/widgets/masked_edit.h"
#include "qt/widgets/panel.h"
#include "window/control_table.h"
#include "window/placement.h"

namespace np72::qt {

MainWindow::MainWindow() {
  InstallAccessibility();
  setObjectName(ControlName(Control::Form1));
  setWindowTitle(QString::fromUtf8(kMainWindow.title));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setWindowIcon(QIcon(QPixmap::fromImage(DrawAppIcon(64))));
  setFont(ToQFont(kMainWindow.font));
  setAutoFillBackground(true);
  FollowButtonFace();
  widgets_[static_cast<std::size_t>(Control::Form1)] = this;

  // Parents come before their children and siblings from bottom to top, so
  // creating in table order stacks every control as the form does.
  for (const ControlRow& row : ControlTable()) {
    QWidget* w = Create(row, widget(row.parent));
    w->setObjectName(ControlName(row.id));
    w->setFont(ToQFont(row.font));
    w->setGeometry(row.left, row.top, row.width, row.height);
    if (auto* label = qobject_cast<QLabel*>(w)) label->resize(label->sizeHint());
    w->setVisible(row.visibleAtStart);
    widgets_[static_cast<std::size_t>(row.id)] = w;
  }
  ChainTabOrder();
  NameFieldsByTheirLabels();

  move(kMainWindow.left, kMainWindow.top);
  resize(kMainWindow.width, kMainWindow.height);
}

QWidget* MainWindow::Create(const ControlRow& row, QWidget* parent) {
  const QString text = QString::fromUtf8(row.text);
  switch (row.kind) {
    case ControlKind::Panel: {
      auto* panel = new Panel(row.bevel, parent);
      panel->setText(text);
      return panel;
    }
    case ControlKind::GroupBox: return new QGroupBox(text, parent);
    case ControlKind::Label: {
      auto* label = new QLabel(text, parent);
      label->setWordWrap(false);
      label->setTextFormat(Qt::PlainText);
      return label;
    }
    case ControlKind::ReadOnlyEdit: {
      auto* edit = new QLineEdit(text, parent);
      edit->setReadOnly(true);
      return edit;
    }
    case ControlKind::MaskedField: {
      auto* edit = new MaskedEdit(parent);
      edit->setText(text);
      return edit;
    }
    case ControlKind::Button: {
      auto* button = new QPushButton(text, parent);
      button->setAutoDefault(false);
      button->installEventFilter(this);  // for Enter
      connect(button, &QPushButton::clicked, this, [this, id = row.id] {
        if (onClick_) onClick_(id);
      });
      return button;
    }
    case ControlKind::Memo: {
      auto* memo = new QPlainTextEdit(text, parent);
      memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      memo->setLineWrapMode(QPlainTextEdit::NoWrap);
      return memo;
    }
    case ControlKind::Image: return new Indicator(parent);
    case ControlKind::Chart: return new Chart(kChart1, parent);
    case ControlKind::Window: break;
  }
  return new QWidget(parent);
}

void MainWindow::ChainTabOrder() {
  const auto table = ControlTable();
  const auto row_of = [&](Control control) {
    const auto row = std::find_if(table.begin(), table.end(), [&](const ControlRow& s) { return s.id == control; });
    return row - table.begin();
  };
  std::vector<const ControlRow*> focusable;
  for (const ControlRow& row : table) {
    if (row.tabOrder >= 0 && widget(row.id)->focusPolicy() != Qt::NoFocus) focusable.push_back(&row);
  }
  // Each parent's controls in their tab order, the parents in table order.
  std::stable_sort(focusable.begin(), focusable.end(), [&](const ControlRow* a, const ControlRow* b) {
    const auto pa = a->parent == Control::Form1 ? -1 : row_of(a->parent);
    const auto pb = b->parent == Control::Form1 ? -1 : row_of(b->parent);
    return pa != pb ? pa < pb : a->tabOrder < b->tabOrder;
  });
  for (std::size_t i = 1; i < focusable.size(); ++i) {
    setTabOrder(widget(focusable[i - 1]->id), widget(focusable[i]->id));
  }
}

// Each label stands to the left of the field on its row: it becomes the
// field's buddy, which assistive technology reads as the field's name.
void MainWindow::NameFieldsByTheirLabels() {
  for (const ControlRow& field : ControlTable()) {
    if (field.kind != ControlKind::ReadOnlyEdit && field.kind != ControlKind::MaskedField) continue;
    const ControlRow* caption = nullptr;
    for (const ControlRow& label : ControlTable()) {
      const bool onTheRow = label.top < field.top + field.height && field.top < label.top + label.height;
      if (label.kind == ControlKind::Label && label.parent == field.parent && onTheRow && label.left < field.left &&
          (caption == nullptr || label.left > caption->left)) {
        caption = &label;
      }
    }
    if (caption != nullptr) static_cast<QLabel*>(widget(caption->id))->setBuddy(widget(field.id));
  }
}

// A window manager adds its frame only after the window is mapped, well
// after the show event; the window learns of it with the move (or resize)
// that the reparenting brings.
void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  KeepOuterSize();
}

void MainWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  KeepOuterSize();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  KeepOuterSize();
}

// The table gives the outer frame; once the desktop has drawn a frame of its
// own, the client area shrinks by it. The frame's corner stays where the
// table puts it.
void MainWindow::KeepOuterSize() {
  if (sized_ || !isVisible()) return;
  const QSize decoration = frameGeometry().size() - geometry().size();
  if (decoration.isNull()) return;
  sized_ = true;
  resize(QSize(kMainWindow.width, kMainWindow.height) - decoration);
  PlaceOnScreen();
}

// The outer frame's corner is what `move` places, once the frame is known;
// before that only until the native window exists (later, the window
// manager would put its frame around the client at that point instead).
void MainWindow::PlaceOnScreen() {
  const QPoint corner = frameGeometry().topLeft();
  const QScreen* opensOn = QGuiApplication::screenAt(corner);
  if (opensOn == nullptr) opensOn = screen();
  if (opensOn == nullptr) return;
  const QRect work = opensOn->availableGeometry();
  const ScreenRect placed = np72::PlaceInWorkArea({corner.x(), corner.y(), kMainWindow.width, kMainWindow.height},
                                                  {work.x(), work.y(), work.width(), work.height()});
  if (QPoint(placed.left, placed.top) != corner) move(placed.left, placed.top);
}

// One background for the window, the chart and the panels: the button face,
// which not every style or desktop theme makes equal to the window colour.
void MainWindow::FollowButtonFace() {
  QPalette colours = palette();
  bool changed = false;
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    const QColor face = colours.color(group, QPalette::Button);
    changed |= colours.color(group, QPalette::Window) != face;
    colours.setColor(group, QPalette::Window, face);
  }
  if (changed) setPalette(colours);
}

void MainWindow::changeEvent(QEvent* event) {
  // A new style or theme brings a new button face; our own change comes back
  // here once and then finds nothing to do.
  if (event->type() == QEvent::PaletteChange) FollowButtonFace();
  QWidget::changeEvent(event);
}

// Enter presses the focused button, as in a Windows dialog, without making
// it a default button (which some styles draw larger). With Ctrl or Alt the
// key is left to whatever else may want it.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    auto* button = qobject_cast<QPushButton*>(watched);
    if (enter && button != nullptr && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      button->click();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (onClose_) onClose_();
  event->accept();
}

}  // namespace np72::qt
