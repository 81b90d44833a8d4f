/*
 * Gives Qt's accessibility layer interfaces for the main window and the widgets that paint their
 * own content. A factory, registered once, maps each object by its class. The main window becomes
 * a Window and panels a pane or static text. Masked fields become editable text with a full text
 * interface, the indicator a graphic named by its state, and the chart a chart named by its title.
 * Anything else gets nullptr, so Qt falls back to its own interfaces.
 */
#include "qt/widgets/accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <algorithm>

#include "qt/widgets/chart.h"
#include "qt/widgets/indicator.h"
#include "qt/widgets/masked_edit.h"
#include "qt/widgets/panel.h"

namespace np72::qt {

namespace {

// A panel that holds controls is a pane; one that holds none is read as its text.
class PanelAccessible final : public QAccessibleWidget {
 public:
  // The role is fixed when the interface is made, from whether the panel has a child widget at
  // that moment; children added later do not change it.
  explicit PanelAccessible(Panel* panel)
      : QAccessibleWidget(panel,
                          panel->findChild<QWidget*>() == nullptr ? QAccessible::StaticText : QAccessible::Pane) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && role() == QAccessible::StaticText) return static_cast<Panel*>(widget())->text();
    return QAccessibleWidget::text(t);
  }
};

class IndicatorAccessible final : public QAccessibleWidget {
 public:
  explicit IndicatorAccessible(Indicator* indicator) : QAccessibleWidget(indicator, QAccessible::Graphic) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return static_cast<Indicator*>(widget())->state();
    return QAccessibleWidget::text(t);
  }
};

class ChartAccessible final : public QAccessibleWidget {
 public:
  explicit ChartAccessible(Chart* chart) : QAccessibleWidget(chart, QAccessible::Chart) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return QString::fromUtf8(static_cast<Chart*>(widget())->setup().title);
    return QAccessibleWidget::text(t);
  }
};

// The field's text as read back, a space in each empty position, with the
// caret and the selection of the field.
class MaskedEditAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit MaskedEditAccessible(MaskedEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.selectableText = true;
    return state;
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return edit()->text();
    return QAccessibleWidget::text(t);
  }

  // mid clamps positions past the end, giving a shorter or empty string; for the text "ab  ",
  // text(1, 3) returns "b ".
  QString text(int start, int end) const override { return edit()->text().mid(start, end - start); }
  int characterCount() const override { return static_cast<int>(edit()->text().size()); }
  int cursorPosition() const override { return edit()->cursorPosition(); }
  // A zero-length selection at the position moves the caret there and drops any selection.
  void setCursorPosition(int position) override { edit()->setSelection(position, position); }
  int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    if (index == 0 && edit()->hasSelectedText()) {
      *start = edit()->selectionStart();
      *end = edit()->selectionEnd();
    }
  }
  void addSelection(int start, int end) override { edit()->setSelection(start, end); }
  void setSelection(int, int start, int end) override { edit()->setSelection(start, end); }
  // Collapses any selection onto the caret, leaving the caret where it is.
  void removeSelection(int) override { edit()->setSelection(cursorPosition(), cursorPosition()); }
  QRect characterRect(int offset) const override {
    const QRect local = edit()->characterRect(offset);
    // Assistive technology works in screen coordinates, so the widget-local rectangle is moved by
    // mapToGlobal.
    return QRect(edit()->mapToGlobal(local.topLeft()), local.size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    const QPoint local = edit()->mapFromGlobal(point);
    // -1 tells the caller that the point lies outside the field.
    return edit()->rect().contains(local) ? edit()->positionAt(local.x()) : -1;
  }
  void scrollToSubstring(int, int) override {}  // all four positions are always in view
  QString attributes(int offset, int* start, int* end) const override {
    *start = std::max(0, offset);
    *end = characterCount();
    return {};
  }

 private:
  MaskedEdit* edit() const { return static_cast<MaskedEdit*>(widget()); }
};

QAccessibleInterface* Create(const QString& className, QObject* object) {
  // The main window is a plain widget, which Qt would offer as a mere client area.
  if (className == QLatin1String("np72::qt::MainWindow")) {
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
  }
  if (auto* panel = qobject_cast<Panel*>(object)) return new PanelAccessible(panel);
  if (auto* edit = qobject_cast<MaskedEdit*>(object)) return new MaskedEditAccessible(edit);
  if (auto* indicator = qobject_cast<Indicator*>(object)) return new IndicatorAccessible(indicator);
  if (auto* chart = qobject_cast<Chart*>(object)) return new ChartAccessible(chart);
  // nullptr lets other factories and Qt's built-in interfaces answer.
  return nullptr;
}

}  // namespace

void InstallAccessibility() {
  // A function-local static runs its initializer once, even under concurrent calls, so the factory
  // is installed a single time however often this is called.
  static const bool installed = (QAccessible::installFactory(&Create), true);
  (void)installed;
}

}  // namespace np72::qt
