// The main window as the control table defines it, and the window
// operations acting on its widgets.
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>
#include <QtTest>

#include "control_text.h"
#include "qt/main_window.h"
#include "qt/widgets/chart.h"
#include "qt/widgets/indicator.h"
#include "qt/widgets/masked_edit.h"
#include "qt/widgets/panel.h"
#include "qt/window_ops.h"
#include "window/control_table.h"

using namespace np72;
using namespace np72::qt;

namespace {

// Maps each control kind to the widget class it must produce; ReadOnlyEdit also needs the
// read-only flag, and Window, like any kind not listed, falls through to false.
bool KindMatches(ControlKind kind, const QWidget* widget) {
  switch (kind) {
    case ControlKind::Panel: return qobject_cast<const Panel*>(widget) != nullptr;
    case ControlKind::GroupBox: return qobject_cast<const QGroupBox*>(widget) != nullptr;
    case ControlKind::Label: return qobject_cast<const QLabel*>(widget) != nullptr;
    case ControlKind::ReadOnlyEdit: {
      auto* edit = qobject_cast<const QLineEdit*>(widget);
      return edit != nullptr && edit->isReadOnly();
    }
    case ControlKind::MaskedField: return qobject_cast<const MaskedEdit*>(widget) != nullptr;
    case ControlKind::Button: return qobject_cast<const QAbstractButton*>(widget) != nullptr;
    case ControlKind::Memo: return qobject_cast<const QPlainTextEdit*>(widget) != nullptr;
    case ControlKind::Image: return qobject_cast<const Indicator*>(widget) != nullptr;
    case ControlKind::Chart: return qobject_cast<const Chart*>(widget) != nullptr;
    case ControlKind::Window: break;
  }
  return false;
}

// Grabs the widget's whole rendering on each call, so two pixels cost two grabs; the point is in
// the widget's own coordinates.
QColor PixelAt(QWidget* widget, QPoint at) {
  return widget->grab().toImage().pixelColor(at);
}

// The active look with every colour at the button face; then, in window
// coordinates, a clear spot of each surface that shows the background.
void ShowButtonFaceEverywhere(QtWindowOps& ops) {
  ops.SetVisible(Control::Panel2, true);
  ops.SetVisible(Control::GroupBox4, true);
  // Going through Red first makes the ButtonFace call a real change of colour rather than a repeat
  // of the start value.
  ops.SetColour(Control::FlagPorog1, Colour::Red);
  ops.SetColour(Control::FlagPorog1, Colour::ButtonFace);
  ops.PaintImage(Control::Image1, Colour::ButtonFace);
}

// (Group boxes are left out: Fusion shades their inside a little, from the
// same colour.)
const std::pair<const char*, QPoint> kBackgroundSpots[] = {
    {"window", {300, 30}},     {"Panel2", {11, 74}},   {"Chart1", {427, 82}},
    {"FlagPorog1", {24, 172}}, {"Panel3", {446, 32}}, {"Image1", {32, 49}},
};

}  // namespace

class WindowTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() {
    // A fresh window and ops for each test function, so colours, texts and visibility changed by
    // one test never reach the next.
    window_ = std::make_unique<MainWindow>();
    ops_ = std::make_unique<QtWindowOps>(*window_);
  }
  void cleanup() {
    // ops_ was built on *window_, so it is dropped before the window it was given.
    ops_.reset();
    window_.reset();
  }

  void windowHasTitleFramePositionAndNoMaximiseButton() {
    QCOMPARE(window_->windowTitle(), QStringLiteral("НП72"));
    QCOMPARE(window_->pos(), QPoint(kMainWindow.left, kMainWindow.top));
    // Offscreen there is no frame: the outer size is the client size.
    QCOMPARE(window_->size(), QSize(kMainWindow.width, kMainWindow.height));
    const Qt::WindowFlags flags = window_->windowFlags();
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(!window_->windowIcon().isNull());
  }

  // Each row gives a key, its modifiers and whether the focused button reports a click: plain,
  // keypad and Shift Enter click, while Ctrl or Alt with Enter and any other key do not.
  void enterPressesTheFocusedButton_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("pressed");
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
    QTest::newRow("the keypad's Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
    QTest::newRow("Shift+Enter") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << true;
    QTest::newRow("Ctrl+Enter is not the button's") << int(Qt::Key_Return) << int(Qt::ControlModifier) << false;
    QTest::newRow("Alt+Enter is not the button's") << int(Qt::Key_Return) << int(Qt::AltModifier) << false;
    QTest::newRow("another key") << int(Qt::Key_A) << int(Qt::NoModifier) << false;
  }
  void enterPressesTheFocusedButton() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, pressed);
    std::vector<Control> clicks;
    window_->SetClickHandler([&](Control button) { clicks.push_back(button); });
    // Panel2 is not among the controls shown at start; showing it lets Button7 be visible and take
    // focus.
    window_->widget(Control::Panel2)->show();
    window_->show();
    QWidget* button = window_->widget(Control::Button7);
    button->setFocus();
    QTest::keyClick(button, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // The handler records every click, so a pressed row expects exactly one Button7 entry and no
    // repeat.
    QCOMPARE(clicks, pressed ? std::vector<Control>{Control::Button7} : std::vector<Control>{});
  }

  void enterInAFieldPressesNoButton() {
    std::vector<Control> clicks;
    window_->SetClickHandler([&](Control button) { clicks.push_back(button); });
    window_->widget(Control::Panel2)->show();
    window_->show();
    // A focused masked field must take Return itself, so no button of the window reports a click.
    window_->widget(Control::MaskEdit2)->setFocus();
    QTest::keyClick(window_->widget(Control::MaskEdit2), Qt::Key_Return);
    QVERIFY(clicks.empty());
  }

  // Walks the control table and checks, by object name, that each row produced one widget of the
  // right kind under the right parent, with its text, start visibility, pixel size and font.
  void everyControlHasItsRow() {
    for (const ControlRow& row : ControlTable()) {
      const QString name = QString::fromLatin1(ControlName(row.id));
      auto* widget = window_->findChild<QWidget*>(name);
      QVERIFY2(widget != nullptr, qPrintable(name));
      QVERIFY2(KindMatches(row.kind, widget), qPrintable(name));
      QCOMPARE(widget->parentWidget()->objectName(), QString::fromLatin1(ControlName(row.parent)));
      QCOMPARE(TextOf(widget), QString::fromUtf8(row.text));
      QCOMPARE(widget->isHidden(), !row.visibleAtStart);
      QCOMPARE(widget->font().pixelSize(), row.font.pixelHeight);
      const QString family = widget->font().family();
      // Liberation Sans is also accepted, for hosts where the table's family falls back to it.
      QVERIFY2(family == QString::fromUtf8(row.font.family) || family == "Liberation Sans", qPrintable(family));
      if (row.kind == ControlKind::Label) {
        // A label takes the size of its text and grows to the right of its place.
        auto* label = static_cast<QLabel*>(widget);
        QCOMPARE(widget->pos(), QPoint(row.left, row.top));
        QCOMPARE(widget->size(), label->sizeHint());
        QVERIFY(!label->wordWrap());
      } else {
        // Every kind but Label keeps the table's exact rectangle.
        QCOMPARE(widget->geometry(), QRect(row.left, row.top, row.width, row.height));
      }
    }
  }

  void onlyTheConnectionGroupShowsAtStart() {
    window_->show();
    // isVisible is true only once the window itself is shown, so the test waits for exposure
    // before collecting.
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QStringList shown;
    for (const ControlRow& row : ControlTable()) {
      if (window_->widget(row.id)->isVisible()) shown << ControlName(row.id);
    }
    // The list follows the control table's order, so a reordered table changes this expectation
    // too.
    QCOMPARE(shown, (QStringList{"GroupBox6", "Label10", "Image1"}));
  }

  void resizingMovesNoControl() {
    window_->show();
    // Shrinking and then enlarging checks that nothing repositions controls in either direction.
    window_->resize(600, 400);
    window_->resize(1200, 900);
    for (const ControlRow& row : ControlTable()) {
      QCOMPARE(window_->widget(row.id)->pos(), QPoint(row.left, row.top));
    }
  }

  void labelGrowsToTheRightWithItsText() {
    QWidget* label = window_->widget(Control::Label6);
    const QRect before = label->geometry();
    // Longer text widens the label from its fixed left edge; the height stays, and the width
    // equals the text's horizontal advance exactly, with no margin added.
    ops_->SetText(Control::Label6, "5D 02 10 27 E8 03 00 B7");
    QCOMPARE(label->pos(), before.topLeft());
    QVERIFY(label->width() > before.width());
    QCOMPARE(label->height(), before.height());
    QCOMPARE(label->width(), label->fontMetrics().horizontalAdvance("5D 02 10 27 E8 03 00 B7"));
  }

  void setTextReachesEveryKindThatHasOne() {
    // Each of the four controls must read back the same Cyrillic string through TextOf, so
    // non-ASCII text passes through SetText unchanged.
    for (const Control control : {Control::Label10, Control::FlagPorog1, Control::Edit2, Control::Button8}) {
      ops_->SetText(control, "Проверка ПО выполнена");
      QCOMPARE(TextOf(window_->widget(control)), QStringLiteral("Проверка ПО выполнена"));
    }
    ops_->Clear(Control::Edit13);
    QCOMPARE(TextOf(window_->widget(Control::Edit13)), QString());
  }

  // The poll sets the values twice a second: one the operator has selected
  // to copy stays selected while it does not change.
  void anEditSetToTheTextItShowsKeepsItsSelection() {
    auto* edit = qobject_cast<QLineEdit*>(window_->widget(Control::Edit13));
    QVERIFY(edit != nullptr);
    ops_->SetText(Control::Edit13, "1234 мв");
    edit->setSelection(1, 2);
    // Selection 1,2 of "1234 мв" is "23"; it must survive a repeated identical SetText, which a
    // bare QLineEdit::setText would clear.
    ops_->SetText(Control::Edit13, "1234 мв");
    QCOMPARE(edit->selectionStart(), 1);
    QCOMPARE(edit->selectedText(), QStringLiteral("23"));
  }

  // The field holds four positions: placed text is cut to four, MaskText pads with spaces, and the
  // display shows each empty position as an underscore, so "7" reads back as "7" and three spaces
  // and shows "7___".
  void maskedFieldPlacesCutsAndClears_data() {
    QTest::addColumn<QString>("placed");
    QTest::addColumn<QString>("readBack");
    QTest::addColumn<QString>("shown");
    QTest::newRow("five digits are cut at four") << "12345" << "1234" << "1234";
    QTest::newRow("one digit leaves three positions empty") << "7" << "7   " << "7___";
    QTest::newRow("a minus sign is not checked") << "-5" << "-5  " << "-5__";
    QTest::newRow("a space is an empty position") << "100 " << "100 " << "100_";
  }
  void maskedFieldPlacesCutsAndClears() {
    QFETCH(QString, placed);
    QFETCH(QString, readBack);
    QFETCH(QString, shown);
    ops_->SetMaskText(Control::MaskEdit2, placed.toStdString());
    QCOMPARE(QString::fromStdString(ops_->MaskText(Control::MaskEdit2)), readBack);
    QCOMPARE(static_cast<MaskedEdit*>(window_->widget(Control::MaskEdit2))->displayText(), shown);
    ops_->Clear(Control::MaskEdit2);
    // After Clear all four positions read back as spaces.
    QCOMPARE(QString::fromStdString(ops_->MaskText(Control::MaskEdit2)), QStringLiteral("    "));
  }

  void panelPaintsItsOwnColour() {
    window_->widget(Control::Panel2)->show();
    ops_->SetColour(Control::FlagPorog3, Colour::Red);
    QWidget* panel = window_->widget(Control::FlagPorog3);
    // Pixel 3,3 lies inside the bevel and shows the fill; pixel 0,0 is on the bevel, so it must
    // differ from pure red.
    QCOMPARE(PixelAt(panel, {3, 3}), QColor(255, 0, 0));
    QCOMPARE(PixelAt(panel, {0, 0}).red() < 255 || PixelAt(panel, {0, 0}).green() > 0, true);  // the bevel
    ops_->SetColour(Control::FlagPorog3, Colour::ButtonFace);
    // ButtonFace resolves to the window palette's Button colour, not to a fixed RGB value.
    QCOMPARE(PixelAt(panel, {3, 3}), window_->palette().color(QPalette::Button));
  }

  // Each row runs the background check under one widget style.
  void oneBackgroundColourInEveryStyle_data() {
    QTest::addColumn<QString>("style");
    QTest::newRow("Fusion") << "Fusion";
    QTest::newRow("Windows") << "Windows";
  }
  void oneBackgroundColourInEveryStyle() {
    QFETCH(QString, style);
    const QString styleBefore = QApplication::style()->name();
    const QPalette paletteBefore = QApplication::palette();
    // The guard restores the application-wide style and palette even when a QVERIFY returns early,
    // so later tests see the defaults again.
    const auto restore = qScopeGuard([&] {
      QApplication::setStyle(styleBefore);
      QApplication::setPalette(paletteBefore);
    });
    // A desktop theme may give windows and buttons colours of their own.
    QApplication::setStyle(style);
    QPalette theme = QApplication::palette();
    // Window and Button get clearly different colours, so a surface painted with Window instead of
    // Button is caught at its spot.
    theme.setColor(QPalette::Window, QColor(90, 100, 110));
    const QColor buttonFace(200, 190, 180);
    theme.setColor(QPalette::Button, buttonFace);
    QApplication::setPalette(theme);
    QCoreApplication::processEvents();  // Qt hands the new palette on through posted events

    // The window made before the change follows it, and one made after starts so.
    MainWindow fresh;
    QtWindowOps freshOps(fresh);
    // The same check runs on window_, built before the palette change, and on fresh, built after
    // it.
    for (auto [window, ops] : {std::pair{window_.get(), ops_.get()}, std::pair{&fresh, &freshOps}}) {
      ShowButtonFaceEverywhere(*ops);
      // One grab of the whole window; the spots are in window coordinates, so each surface is
      // sampled where it shows.
      const QImage picture = window->grab().toImage();
      for (const auto& [surface, spot] : kBackgroundSpots) {
        // The message names the surface, the spot and the colour found, for example "Panel2 at
        // 11,74: #5a646e" if the Window colour showed through.
        QVERIFY2(picture.pixelColor(spot) == buttonFace,
                 qPrintable(QString("%1 at %2,%3: %4").arg(surface).arg(spot.x()).arg(spot.y())
                                .arg(picture.pixelColor(spot).name())));
      }
    }
  }

  void indicatorHasBlackOutlineAndKeepsItsBrush() {
    // The outline is black at both corners 0,0 and 9,9, and the inside at 5,5 takes the brush;
    // Colour::Green renders as 0,128,0, not 0,255,0.
    ops_->PaintImage(Control::Image1, Colour::Green);
    // ImageBrush reads back the last brush painted, so the stored state and the pixels are checked
    // separately.
    QCOMPARE(ops_->ImageBrush(Control::Image1), Colour::Green);
    QWidget* image = window_->widget(Control::Image1);
    QCOMPARE(PixelAt(image, {0, 0}), QColor(Qt::black));
    QCOMPARE(PixelAt(image, {9, 9}), QColor(Qt::black));
    QCOMPARE(PixelAt(image, {5, 5}), QColor(0, 128, 0));
    ops_->PaintImage(Control::Image1, Colour::Red);
    QCOMPARE(ops_->ImageBrush(Control::Image1), Colour::Red);
    QCOMPARE(PixelAt(image, {5, 5}), QColor(255, 0, 0));
  }

  void memoAppendsAndClearsWithAVerticalScrollBar() {
    auto* memo = static_cast<QPlainTextEdit*>(window_->widget(Control::LogMemo));
    // The vertical scroll bar shows even when the log is empty.
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    ops_->AppendLine(Control::LogMemo, "7---32768");
    ops_->AppendLine(Control::LogMemo, "Подкл.");
    // Lines are joined by single newlines, with none after the last.
    QCOMPARE(memo->toPlainText(), QStringLiteral("7---32768\nПодкл."));
    ops_->ClearLines(Control::LogMemo);
    QCOMPARE(memo->toPlainText(), QString());
  }

  void chartKeepsPointsAndRepaintsOncePerReading() {
    window_->widget(Control::Panel2)->show();
    window_->show();
    // The panel is shown and the window exposed so that the chart gets real paint events.
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    auto* chart = static_cast<Chart*>(window_->widget(Control::Chart1));
    QCOMPARE(&chart->setup(), &kChart1);
    int paints = 0;
    PaintCounter counter(paints);
    chart->installEventFilter(&counter);
    // Paints still pending from showing are drained and the counter reset, so only paints caused
    // by the points below are counted.
    QCoreApplication::processEvents();
    paints = 0;

    ops_->ClearSeries(Control::Series1);
    for (int x = 1; x <= 200; ++x) ops_->AddPoint(Control::Series1, x, 1250, Colour::Red);
    // Checked at once, before any event is processed: the 200 AddPoint calls painted nothing
    // themselves.
    QCOMPARE(paints, 0);  // adding only stores
    // QTRY_COMPARE spins the event loop until the single repaint arrives; the processEvents after
    // it shows that no second paint follows.
    QTRY_COMPARE(paints, 1);
    QCoreApplication::processEvents();
    QCOMPARE(paints, 1);
    QCOMPARE(chart->points().size(), std::size_t{200});
    // Points are kept in the order added, the last being x = 200.
    QCOMPARE(chart->points().back().x, 200);

    // The line runs through the middle of the fixed Y range, in red.
    const QImage picture = chart->grab().toImage();
    // Strongly red means red above 200 with green and blue below 80, which leaves out edge pixels
    // blended with the background.
    int red = 0;
    for (int x = 0; x < picture.width(); ++x) {
      for (int y = picture.height() / 3; y < 2 * picture.height() / 3; ++y) {
        const QColor c = picture.pixelColor(x, y);
        red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
      }
    }
    QVERIFY2(red > 200, qPrintable(QString::number(red)));
    // ClearSeries drops the stored points, not only the drawing.
    ops_->ClearSeries(Control::Series1);
    QVERIFY(chart->points().empty());
  }

 private:
  // An event filter that counts Paint events into the caller's int and returns false, so every
  // event still reaches the chart.
  class PaintCounter : public QObject {
   public:
    explicit PaintCounter(int& count) : count_(count) {}
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) ++count_;
      return false;
    }

   private:
    // Refers to the test's local counter; the filter lives on the same stack frame, so it never
    // outlives the int.
    int& count_;
  };

  // Rebuilt by init and released by cleanup around each test function.
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<QtWindowOps> ops_;
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
