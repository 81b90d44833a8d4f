// The operator's editing of a masked field, key by key.
#include <QAccessible>
#include <QtTest>

#include "qt/widgets/accessible.h"
#include "qt/widgets/masked_edit.h"

using np72::qt::MaskedEdit;

Q_DECLARE_METATYPE(QList<QKeyCombination>)

class MaskedEditTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void editing_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QList<QKeyCombination>>("keys");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("readBack");
    QTest::addColumn<QString>("shown");
    // Whether the operator changed the field: a settings write then sends what it shows.
    QTest::addColumn<bool>("edited");
    using K = QList<QKeyCombination>;
    const auto shift = [](Qt::Key key) { return QKeyCombination(Qt::ShiftModifier, key); };
    QTest::newRow("digits type over from the start") << "2000" << K{Qt::Key_Home} << "12" << "1200" << "1200" << true;
    QTest::newRow("the last position takes a digit") << "100 " << K{Qt::Key_Home, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right} << "5" << "1005" << "1005" << true;
    QTest::newRow("past the fourth position nothing goes in") << "100 " << K{Qt::Key_End} << "9" << "100 " << "100_" << false;
    QTest::newRow("letters and signs are refused") << "2000" << K{Qt::Key_Home} << "a-+ " << "2000" << "2000" << false;
    QTest::newRow("backspace empties the position before the caret") << "2000" << K{Qt::Key_End, Qt::Key_Backspace} << "" << "200 " << "200_" << true;
    QTest::newRow("delete empties the position at the caret") << "2000" << K{Qt::Key_Home, Qt::Key_Delete} << "" << " 000" << "_000" << true;
    QTest::newRow("a digit replaces a selection") << "2000" << K{QKeyCombination(Qt::ControlModifier, Qt::Key_A)} << "7" << "7   " << "7___" << true;
    QTest::newRow("backspace empties a selection") << "2000" << K{Qt::Key_Home, shift(Qt::Key_Right), shift(Qt::Key_Right), Qt::Key_Backspace} << "" << "  00" << "__00" << true;
    QTest::newRow("an emptied field takes digits again") << "    " << K{Qt::Key_Home} << "42" << "42  " << "42__" << true;
  }
  void editing() {
    QFETCH(QString, start);
    QFETCH(QList<QKeyCombination>, keys);
    QFETCH(QString, typed);
    QFETCH(QString, readBack);
    QFETCH(QString, shown);
    QFETCH(bool, edited);
    MaskedEdit edit(nullptr);
    edit.setText(start);
    edit.show();
    QVERIFY(!edit.edited());
    for (const QKeyCombination key : keys) QTest::keyClick(&edit, key.key(), key.keyboardModifiers());
    QTest::keyClicks(&edit, typed);
    QCOMPARE(edit.text(), readBack);
    QCOMPARE(edit.displayText(), shown);
    QCOMPARE(edit.edited(), edited);
    edit.setText(start);  // the tool's own text: no edit of the operator's
    QVERIFY(!edit.edited());
  }

  // Only a digit that finds no position is refused aloud; other keys are
  // not the field's and pass silently, as on Windows.
  void aRefusedDigitBeeps_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("beeps");
    QTest::newRow("a digit past the fourth position") << "1234" << 4 << "5" << 1;
    QTest::newRow("each refused digit") << "12  " << 2 << "3456" << 2;
    QTest::newRow("a digit that goes in") << "1234" << 0 << "9" << 0;
    QTest::newRow("a digit over a selection at the end") << "1234" << -1 << "9" << 0;
    QTest::newRow("letters and signs") << "1234" << 4 << "a-+ " << 0;
  }
  void aRefusedDigitBeeps() {
    QFETCH(QString, start);
    QFETCH(int, caret);
    QFETCH(QString, typed);
    QFETCH(int, beeps);
    MaskedEdit edit(nullptr);
    edit.setText(start);
    edit.show();
    if (caret < 0) {
      edit.setSelection(3, 4);
    } else {
      edit.setSelection(caret, caret);
    }
    QSignalSpy refused(&edit, &MaskedEdit::refused);
    QTest::keyClicks(&edit, typed);
    QCOMPARE(refused.count(), beeps);
  }

  void clickPutsTheCaretBetweenPositions() {
    MaskedEdit edit(nullptr);
    edit.resize(44, 24);
    edit.setText("2000");
    edit.show();
    QTest::mouseClick(&edit, Qt::LeftButton, {}, QPoint(1, 12));
    QCOMPARE(edit.cursorPosition(), 0);
    QTest::mouseClick(&edit, Qt::LeftButton, {}, QPoint(43, 12));
    QCOMPARE(edit.cursorPosition(), 4);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(edit.text(), QStringLiteral("200 "));
  }

  // Dragging across the digits with the button held selects them, as the
  // Windows field does; the digits typed then replace the selection whole.
  void dragAcrossTheFieldSelectsAndTypingReplacesTheSelection_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("readBack");
    QTest::newRow("the whole field, left to right") << "2000" << 1 << 43 << "15" << "15  ";
    QTest::newRow("the whole field, right to left") << "2000" << 43 << 1 << "15" << "15  ";
    QTest::newRow("the last two digits") << "1234" << -2 << 43 << "9" << "129 ";
  }
  void dragAcrossTheFieldSelectsAndTypingReplacesTheSelection() {
    QFETCH(QString, start);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, typed);
    QFETCH(QString, readBack);
    MaskedEdit edit(nullptr);
    edit.resize(44, 24);
    edit.setText(start);
    edit.show();
    // -2: just inside the third position, wherever the font draws it.
    if (from == -2) from = edit.characterRect(2).left() + 1;
    const auto send = [&edit](QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons held) {
      const QPointF at(x, 12);
      QMouseEvent event(type, at, edit.mapToGlobal(at), button, held, Qt::NoModifier);
      QCoreApplication::sendEvent(&edit, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    QVERIFY(edit.hasSelectedText());
    QTest::keyClicks(&edit, typed);
    QCOMPARE(edit.text(), readBack);
  }

  // A field entered by Tab has its value selected: the digits typed replace
  // it rather than overwrite it from the left ("100" and 5 give 5, not 500).
  void tabSelectsTheFieldSoThatTypingReplacesIt() {
    QWidget form;
    auto* before = new MaskedEdit(&form);
    auto* field = new MaskedEdit(&form);
    field->setText("100");
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    QVERIFY(field->hasFocus());
    QTest::keyClicks(field, "5");
    QCOMPARE(field->text(), QStringLiteral("5   "));
  }

  // A double click selects the value, as an edit selects the word: the
  // digits typed replace it.
  void doubleClickSelectsTheValueForTheDigitsTyped() {
    MaskedEdit edit(nullptr);
    edit.resize(44, 24);
    edit.setText("2000");
    edit.show();
    QTest::mouseDClick(&edit, Qt::LeftButton, {}, QPoint(20, 12));
    QTest::keyClicks(&edit, "150");
    QCOMPARE(edit.text(), QStringLiteral("150 "));
  }

  // Several fields may hold a selection (each entered by Tab selects its
  // value), but only the one with the focus shows it.
  void onlyTheFocusedFieldShowsItsSelection() {
    QWidget form;
    MaskedEdit* fields[] = {new MaskedEdit(&form), new MaskedEdit(&form)};
    for (MaskedEdit* field : fields) {
      field->resize(44, 24);
      field->setText("2000");
      field->setSelection(0, 4);
    }
    fields[1]->move(0, 30);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    const auto highlighted = [](MaskedEdit* field) {
      const QImage image = field->grab().toImage();
      const QRgb highlight = field->palette().color(QPalette::Highlight).rgb();
      int count = 0;
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == highlight;
      }
      return count;
    };
    for (MaskedEdit* focused : fields) {
      focused->setFocus();
      QVERIFY(focused->hasFocus());
      MaskedEdit* other = focused == fields[0] ? fields[1] : fields[0];
      QVERIFY(highlighted(focused) > 0);
      QCOMPARE(highlighted(other), 0);
    }
  }

  // What a screen reader is given: the value as read back, the caret and
  // the selection, and where each position is drawn.
  void assistiveTechnologyReadsAndMovesWhatTheOperatorSees() {
    np72::qt::InstallAccessibility();  // as the main window does
    MaskedEdit edit(nullptr);
    edit.resize(44, 24);
    edit.setText("100");
    edit.show();
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(&edit);
    QVERIFY(field != nullptr);
    QCOMPARE(field->role(), QAccessible::EditableText);
    QVERIFY(field->state().editable);
    QCOMPARE(field->text(QAccessible::Value), QStringLiteral("100 "));
    QAccessibleTextInterface* text = field->textInterface();
    QVERIFY(text != nullptr);
    QCOMPARE(text->characterCount(), 4);
    QCOMPARE(text->text(0, 4), QStringLiteral("100 "));

    QTest::keyClick(&edit, Qt::Key_Home);
    QTest::keyClick(&edit, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&edit, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(text->cursorPosition(), 2);
    QCOMPARE(text->selectionCount(), 1);
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    QCOMPARE(std::pair(start, end), std::pair(0, 2));

    // A selection made by the reader is the field's; typing replaces it.
    text->setSelection(0, 1, 3);
    QVERIFY(edit.hasSelectedText());
    QCOMPARE(std::pair(edit.selectionStart(), edit.selectionEnd()), std::pair(1, 3));
    QTest::keyClicks(&edit, "7");
    QCOMPARE(edit.text(), QStringLiteral("17  "));
    text->setCursorPosition(0);
    QCOMPARE(text->selectionCount(), 0);
    QCOMPARE(edit.cursorPosition(), 0);

    // Each position is found again at the middle of where it is drawn.
    for (int position = 0; position < 4; ++position) {
      const QRect drawn = text->characterRect(position);
      QVERIFY(drawn.width() > 0);
      QCOMPARE(text->offsetAtPoint(drawn.center()), position);
    }
    QCOMPARE(text->offsetAtPoint(edit.mapToGlobal(QPoint(-5, 12))), -1);
  }
};

QTEST_MAIN(MaskedEditTest)
#include "masked_edit_test.moc"
