// The font document on its own: what opening, typing, saving and changing the font do to
// it, and the signals that tell the views.
#include "font_document.h"

#include <QSignalSpy>
#include <QUndoCommand>

#include "bmf/bmf_writer.h"
#include "window_fixture.h"

using namespace bmf;
using namespace bmf::test;

namespace {

// One spy per signal, so that a test can say which fired and how often.
struct TDocumentSpies {
    explicit TDocumentSpies(const TFontDocument& document)
        : Glyph(&document, &TFontDocument::GlyphChanged),
          Palette(&document, &TFontDocument::PaletteChanged),
          InfoText(&document, &TFontDocument::InfoTextChanged),
          Header(&document, &TFontDocument::HeaderChanged),
          Replaced(&document, &TFontDocument::FontReplaced),
          FileName(&document, &TFontDocument::FileNameChanged),
          Modified(&document, &TFontDocument::ModifiedChanged),
          Revisited(&document, &TFontDocument::GlyphRevisited),
          LiveEnded(&document, &TFontDocument::LiveEnded) {}

    // "glyph 2, palette 0, ..." in declaration order, for one comparison per test.
    QString Counts() const {
        return QStringLiteral("glyph %1, palette %2, info %3, header %4, replaced %5, file %6, modified %7")
            .arg(Glyph.count())
            .arg(Palette.count())
            .arg(InfoText.count())
            .arg(Header.count())
            .arg(Replaced.count())
            .arg(FileName.count())
            .arg(Modified.count());
    }
    // The values ModifiedChanged carried, in order.
    QList<bool> ModifiedValues() const {
        QList<bool> values;
        for (const QList<QVariant>& call : Modified) values << call.at(0).toBool();
        return values;
    }

    QSignalSpy Glyph, Palette, InfoText, Header, Replaced, FileName, Modified, Revisited, LiveEnded;
};

// An edit on the undo stack, as the editing's commands will hold one: redo and undo apply
// it through the document.
class TEditCommand final : public QUndoCommand {
public:
    TEditCommand(TFontDocument& document, TFontEdit edit) : Document_(document), Edit_(std::move(edit)) {}
    void redo() override { Document_.Apply(Edit_, TEditDirection::Forward); }
    void undo() override { Document_.Apply(Edit_, TEditDirection::Backward); }

private:
    TFontDocument& Document_;
    TFontEdit Edit_;
};

// 'H' with another advance.
TFontEdit AdvanceOfH(const TBmfFont& font, std::int8_t advance) {
    TBmfGlyph glyph = font.Glyphs['H'];
    glyph.Advance = advance;
    return ReplaceGlyph(font, 'H', glyph);
}

// One edit of each kind, by name.
TFontEdit EditOfKind(const TBmfFont& font, const QString& kind) {
    if (kind == "glyphs") return ReplaceGlyphs(font, 'A', {TBmfGlyph{}, font.Glyphs['H'], TBmfGlyph{}});
    if (kind == "palette entry") return SetPaletteEntry(font, 2, {1, 2, 3});
    if (kind == "info text") return SetInfoText(font, "Other");
    if (kind == "header") return SetHeaderField(font, THeaderField::ExtraAdvance, 7);
    std::array<std::uint8_t, kPaletteSize> swap{};
    for (int index = 0; index < kPaletteSize; ++index) swap[index] = static_cast<std::uint8_t>(index);
    std::swap(swap[1], swap[2]);
    std::array<TPaletteEntry, kPaletteSize> after = font.Palette;
    std::swap(after[1], after[2]);
    return ReplacePalette(font, after, font.PaletteCount, font.ColorCount, swap);
}

const QString kNone = QStringLiteral("glyph 0, palette 0, info 0, header 0, replaced 0, file 0, modified 0");

}  // namespace

class TFontDocumentTest : public QObject {
    Q_OBJECT

    QTemporaryDir Dir_;
    TBytes Hello_ = HelloBuilder().Bytes();
    TBytes Bye_ = HelloBuilder().Info("Bye").ExtraAdvance(2).Bytes();
    QString HelloPath_, ByePath_;

    // A document holding the hello font.
    void OpenHello(TFontDocument& document) { document.Open(TFontDocument::Read(HelloPath_)); }

private slots:
    void init() {
        HelloPath_ = WriteFile(Dir_, QStringLiteral("hello.bmf"), Hello_);
        ByePath_ = WriteFile(Dir_, QStringLiteral("bye.bmf"), Bye_);
    }

    void StartsWithoutFont() {
        TFontDocument document;
        QVERIFY(!document.HoldsFont());
        QVERIFY(!document.IsModified());
        QCOMPARE(document.FileName(), QString());
        QVERIFY(document.UndoStack().isClean());
        TDocumentSpies spies(document);
        document.SetTypedInfoText("anything");  // no font, so nothing to lose
        QVERIFY(!document.IsModified());
        QCOMPARE(spies.Counts(), kNone);
    }

    // A font becomes the document's with its file, info text and palette count; a read of
    // the same name again still replaces the font but not the name.
    void OpensAFont() {
        TFontDocument document;
        TDocumentSpies spies(document);
        OpenHello(document);
        QVERIFY(document.HoldsFont());
        QCOMPARE(document.FileName(), HelloPath_);
        QCOMPARE(document.Font().InfoText, std::string("Hello"));
        QCOMPARE(document.Font().PaletteCount, 3u);
        QVERIFY(document.Problems().empty());
        QVERIFY(!document.IsModified());
        QVERIFY(EncodeFont(document.Font(), "Hello") == EncodeFont(Decoded(Hello_), "Hello"));
        QCOMPARE(spies.Counts(),
                 QStringLiteral("glyph 0, palette 0, info 0, header 0, replaced 1, file 1, modified 0"));
        OpenHello(document);
        QCOMPARE(spies.Replaced.count(), 2);
        QCOMPARE(spies.FileName.count(), 1);
    }

    void ReadsThatChangeNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << "missing.bmf";
        QTest::newRow("folder") << ".";
    }

    // Reading never touches the document, and what did not open is not taken.
    void ReadsThatChangeNothing() {
        QFETCH(QString, name);
        TFontDocument document;
        OpenHello(document);
        TDocumentSpies spies(document);
        TFontOpenRead read = TFontDocument::Read(name == "." ? Dir_.path() : Dir_.filePath(name));
        QVERIFY(!read.Result.Opened);
        QCOMPARE(document.FileName(), HelloPath_);
        document.Open(std::move(read));
        QCOMPARE(document.FileName(), HelloPath_);
        QVERIFY(EncodeFont(document.Font(), "Hello") == EncodeFont(Decoded(Hello_), "Hello"));
        QCOMPARE(spies.Counts(), kNone);
    }

    // A file that is not a font: the glyphs go, header and palette stay, and there is no
    // font (nor file) any more.
    void OpensAFileThatIsNoFont() {
        TFontDocument document;
        document.Open(TFontDocument::Read(ByePath_));
        document.SetTypedInfoText("edited");
        QVERIFY(document.IsModified());
        TDocumentSpies spies(document);
        document.Open(TFontDocument::Read(WriteFile(Dir_, QStringLiteral("notes.txt"), {'A', 'B', 'C', 'D'})));
        QVERIFY(!document.HoldsFont());
        QVERIFY(!document.IsModified());
        QCOMPARE(document.FileName(), QString());
        const TBmfFont bye = Decoded(Bye_);
        QCOMPARE(document.Font().ExtraAdvance, bye.ExtraAdvance);
        QCOMPARE(document.Font().Palette, bye.Palette);
        for (const TBmfGlyph& glyph : document.Font().Glyphs) QVERIFY(glyph.IsEmpty() && glyph.Advance == 0);
        QCOMPARE(spies.Counts(),
                 QStringLiteral("glyph 0, palette 0, info 0, header 0, replaced 1, file 1, modified 1"));
        QCOMPARE(spies.ModifiedValues(), QList<bool>{false});
    }

    void TypedInfoText_data() {
        QTest::addColumn<QByteArray>("info");   // the file's
        QTest::addColumn<QByteArray>("shown");  // what the box shows of it
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<bool>("modified");
        QTest::newRow("the same") << QByteArray("Hello") << QByteArray("Hello") << QByteArray("Hello") << false;
        QTest::newRow("another") << QByteArray("Hello") << QByteArray("Hello") << QByteArray("Hello!") << true;
        QTest::newRow("emptied") << QByteArray("Hello") << QByteArray("Hello") << QByteArray() << true;
        // The box shows the text up to its zero byte, and saves just that.
        QTest::newRow("up to the zero byte")
            << QByteArray("He\0lo", 5) << QByteArray("He") << QByteArray("He") << false;
    }

    // Typing away from the file's text and back again.
    void TypedInfoText() {
        QFETCH(QByteArray, info);
        QFETCH(QByteArray, shown);
        QFETCH(QByteArray, typed);
        QFETCH(bool, modified);
        TFontDocument document;
        const TBytes bytes = HelloBuilder().Info(info.toStdString()).Bytes();
        document.Open(TFontDocument::Read(WriteFile(Dir_, QStringLiteral("f.bmf"), bytes)));
        QVERIFY(!document.IsModified());
        TDocumentSpies spies(document);
        document.SetTypedInfoText(typed.toStdString());
        QCOMPARE(document.IsModified(), modified);
        document.SetTypedInfoText(typed.toStdString());  // no change, no signal
        document.SetTypedInfoText(shown.toStdString());
        QVERIFY(!document.IsModified());
        QCOMPARE(spies.ModifiedValues(), modified ? (QList<bool>{true, false}) : QList<bool>{});
        QCOMPARE(spies.Counts(), modified ? kNone.chopped(1) + "2" : kNone);
    }

    void ApplySignalsWhatChanged_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("counts");
        QTest::newRow("glyphs") << "glyphs"
                                << "glyph 3, palette 0, info 0, header 0, replaced 0, file 0, modified 0";
        QTest::newRow("palette entry") << "palette entry"
                                       << "glyph 0, palette 1, info 0, header 0, replaced 0, file 0, modified 0";
        QTest::newRow("whole palette") << "whole palette"
                                       << "glyph 0, palette 1, info 0, header 0, replaced 0, file 0, modified 0";
        // The font's text differs from the box's now, which counts as a change.
        QTest::newRow("info text") << "info text"
                                   << "glyph 0, palette 0, info 1, header 0, replaced 0, file 0, modified 1";
        QTest::newRow("header") << "header"
                                << "glyph 0, palette 0, info 0, header 1, replaced 0, file 0, modified 0";
    }

    // Each kind of edit says what it touched, forward and backward alike; a range of glyphs
    // names each code. Backward gives the font back.
    void ApplySignalsWhatChanged() {
        QFETCH(QString, kind);
        QFETCH(QString, counts);
        TFontDocument document;
        OpenHello(document);
        const TBmfFont before = document.Font();
        const TFontEdit edit = EditOfKind(before, kind);
        TDocumentSpies spies(document);
        document.Apply(edit, TEditDirection::Forward);
        QVERIFY(document.Font() != before);
        QCOMPARE(spies.Counts(), counts);
        if (kind == "glyphs") {
            QCOMPARE(spies.Glyph.at(0).at(0).toInt(), int('A'));
            QCOMPARE(spies.Glyph.at(2).at(0).toInt(), int('C'));
        }
        document.Apply(edit, TEditDirection::Backward);
        QVERIFY2(document.Font() == before, FontDifference(document.Font(), before).c_str());
        QCOMPARE(spies.Replaced.count() + spies.FileName.count(), 0);
        QVERIFY(!document.IsModified());
    }

    // Edits on the undo stack make the document modified until they are undone, saved, or
    // dropped with the history by the next open.
    void UndoStackDrivesModified() {
        TFontDocument document;
        OpenHello(document);
        TDocumentSpies spies(document);
        document.UndoStack().push(new TEditCommand(document, AdvanceOfH(document.Font(), 9)));
        QCOMPARE(document.Font().Glyphs['H'].Advance, std::int8_t{9});
        QVERIFY(document.IsModified());
        document.UndoStack().undo();
        QCOMPARE(document.Font().Glyphs['H'].Advance, std::int8_t{3});
        QVERIFY(!document.IsModified());
        QCOMPARE(spies.Glyph.count(), 2);
        QCOMPARE(spies.ModifiedValues(), (QList<bool>{true, false}));

        document.UndoStack().redo();
        QVERIFY(document.Save("Hello").Result.Ok());
        QVERIFY(!document.IsModified());
        QVERIFY(ReadFile(HelloPath_) == EncodeFont(document.Font(), "Hello"));
        document.UndoStack().undo();  // back before the save: modified again
        QVERIFY(document.IsModified());

        document.Open(TFontDocument::Read(ByePath_));
        QCOMPARE(document.UndoStack().count(), 0);
        QVERIFY(!document.IsModified());
    }

    // A save makes what it wrote the file's: the text (cut to 255 bytes), the palette count
    // and no problems; the document is no longer modified unless the text was cut.
    void SaveMakesTheFileCurrent() {
        // Index 5 beyond a palette of 3, and trailing bytes: two problems.
        const TBytes damaged = HelloBuilder().Glyph('X', 0, 0, 1, {"5"}).Trailing({0}).Bytes();
        const QString path = WriteFile(Dir_, QStringLiteral("damaged.bmf"), damaged);
        TFontDocument document;
        document.Open(TFontDocument::Read(path));
        QCOMPARE(document.Problems().size(), std::size_t{2});
        document.SetTypedInfoText("Saved");
        TDocumentSpies spies(document);
        const TDocumentSave save = document.Save("Saved");
        QVERIFY(save.Result.Ok());
        const TBytes written = EncodeFont(Decoded(damaged), "Saved");
        QCOMPARE(save.Size, written.size());
        QVERIFY(ReadFile(path) == written);
        QCOMPARE(document.Font().InfoText, std::string("Saved"));
        QCOMPARE(document.Font().PaletteCount, 5u);
        QVERIFY(document.Problems().empty());
        QVERIFY(!document.IsModified());
        QCOMPARE(spies.Counts(),
                 QStringLiteral("glyph 0, palette 1, info 1, header 0, replaced 0, file 0, modified 1"));

        const std::string longText(300, 'x');
        document.SetTypedInfoText(longText);
        QVERIFY(document.Save(longText).Result.Ok());
        QCOMPARE(document.Font().InfoText, std::string(255, 'x'));
        QVERIFY(document.IsModified());
    }

    // A save that fails changes nothing and says nothing.
    void FailedSaveChangesNothing() {
        QTemporaryDir folder;
        const QString path = WriteFile(folder, QStringLiteral("hello.bmf"), Hello_);
        TFontDocument document;
        document.Open(TFontDocument::Read(path));
        document.SetTypedInfoText("Bye");
        QVERIFY(folder.remove());
        TDocumentSpies spies(document);
        QVERIFY(!document.Save("Bye").Result.Ok());
        QCOMPARE(document.Font().InfoText, std::string("Hello"));
        QVERIFY(document.IsModified());
        QCOMPARE(spies.Counts(), kNone);
    }

    // Push applies and adds one named step, and none for an edit that changes nothing. A
    // live step applies each part at once and joins them into one step at its end;
    // cancelled, it gives the font back; a save, a push or undo ends it first.
    void PushesAndLiveSteps() {
        TFontDocument document;
        OpenHello(document);
        const TBmfFont original = document.Font();
        QVERIFY(!document.Push(AdvanceOfH(original, 3), QStringLiteral("same")));
        QCOMPARE(document.UndoStack().count(), 0);
        QVERIFY(document.Push(AdvanceOfH(original, 5), QStringLiteral("advance of 'H'")));
        QCOMPARE(document.UndoStack().undoText(), QStringLiteral("advance of 'H'"));
        QCOMPARE(document.Font().Glyphs['H'].Advance, std::int8_t{5});
        const TBmfFont pushed = document.Font();

        TDocumentSpies spies(document);
        for (const std::int8_t advance : {std::int8_t{6}, std::int8_t{7}, std::int8_t{8}}) {
            document.ApplyLive(AdvanceOfH(document.Font(), advance), QStringLiteral("drag"));
            QCOMPARE(document.Font().Glyphs['H'].Advance, advance);
        }
        QVERIFY(document.IsLive());
        QCOMPARE(document.UndoStack().count(), 1);
        QCOMPARE(spies.Glyph.count(), 3);
        document.CancelLive();
        QVERIFY(!document.IsLive());
        QVERIFY(document.Font() == pushed);
        QCOMPARE(document.UndoStack().count(), 1);
        QCOMPARE(spies.Glyph.count(), 4);

        document.ApplyLive(AdvanceOfH(document.Font(), 6), QStringLiteral("drag"));
        document.ApplyLive(AdvanceOfH(document.Font(), 7), QStringLiteral("drag"));
        QVERIFY(document.Save("Hello").Result.Ok());  // ends the step, then saves it
        QCOMPARE(document.UndoStack().count(), 2);
        QCOMPARE(spies.LiveEnded.count(), 2);
        QVERIFY(!document.IsModified());
        QCOMPARE(TFontDocument::Read(HelloPath_).Font, document.Font());
        document.Undo();
        QVERIFY(document.Font() == pushed);
        QCOMPARE(spies.Revisited.count(), 1);
        QCOMPARE(spies.Revisited.at(0).at(0).toInt(), int('H'));
        document.Undo();
        QVERIFY(document.Font() == original);

        // A step that comes back to where it began pushes nothing.
        document.Redo();
        document.ApplyLive(AdvanceOfH(document.Font(), 9), QStringLiteral("drag"));
        document.ApplyLive(AdvanceOfH(document.Font(), 5), QStringLiteral("drag"));
        document.EndLive();
        QCOMPARE(document.UndoStack().index(), 1);
        QCOMPARE(document.UndoStack().count(), 2);  // the redo step is still there
    }

    // The history keeps the newest kUndoLimit steps: undoing them all gives the font as it
    // was after the ones that went.
    void KeepsAThousandSteps() {
        TFontDocument document;
        OpenHello(document);
        for (int step = 1; step <= kUndoLimit + 5; ++step) {
            QVERIFY(document.Push(AdvanceOfH(document.Font(), std::int8_t(step % 100 + 10)), QStringLiteral("step")));
        }
        QCOMPARE(kUndoLimit, 1000);
        QCOMPARE(document.UndoStack().count(), kUndoLimit);
        while (document.UndoStack().canUndo()) document.Undo();
        QCOMPARE(document.Font().Glyphs['H'].Advance, std::int8_t{5 % 100 + 10});
        QVERIFY(document.IsModified());  // the saved state went with the oldest steps
    }

    void ClearGlyphsReleasesEveryBuffer() {
        TFontDocument document;
        OpenHello(document);
        document.UndoStack().push(new TEditCommand(document, AdvanceOfH(document.Font(), 9)));
        TDocumentSpies spies(document);
        document.ClearGlyphs();
        for (const TBmfGlyph& glyph : document.Font().Glyphs) QVERIFY(glyph.Pixels.capacity() == 0);
        QCOMPARE(document.UndoStack().count(), 0);
        QCOMPARE(spies.Replaced.count(), 1);
    }

    // Past the byte budget the oldest steps go, said once; the rest undo byte for byte,
    // and a saved state that went with them cannot be reached again.
    void UndoKeepsWithinItsByteBudget() {
        TFontDocument document;
        OpenHello(document);
        QCOMPARE(document.UndoByteLimit(), std::size_t{256} << 20);
        QCOMPARE(document.DroppedStepsNote(), QStringLiteral("the oldest steps were dropped to stay within 256 MB"));
        QVERIFY(document.Save("Hello").Result.Ok());
        QSignalSpy dropped(&document, &TFontDocument::OldestStepsDropped);
        std::vector<TBmfFont> states{document.Font()};
        const auto paint = [&](int n) {
            TBmfGlyph glyph = document.Font().Glyphs['H'];
            glyph.Resize(static_cast<std::uint8_t>(8 + n), 8);  // a step that keeps some pixels
            glyph.SetPixel(n, 0, static_cast<std::uint8_t>(1 + n % 3));
            QVERIFY(document.Push(ReplaceGlyph(document.Font(), 'H', glyph), QStringLiteral("paint %1").arg(n)));
            states.push_back(document.Font());
        };
        for (int n = 0; n < 4; ++n) paint(n);
        const std::size_t four = document.UndoBytes();
        QVERIFY(four > 0);
        document.SetUndoByteLimit(four);  // room for these four, not a fifth
        QCOMPARE(dropped.count(), 0);
        for (int n = 4; n < 8; ++n) paint(n);
        QVERIFY(document.UndoBytes() <= four);
        QCOMPARE(dropped.count(), 1);
        const int kept = document.UndoStack().count();
        QVERIFY(kept >= 1 && kept < 8);
        QCOMPARE(document.UndoStack().undoText(), QStringLiteral("paint 7"));
        QVERIFY(document.IsModified());
        for (int n = 0; n < kept; ++n) {
            document.Undo();
            QVERIFY(document.Font() == states[states.size() - 2 - n]);
            QVERIFY(document.IsModified());  // the saved state went with the oldest steps
        }
        for (int n = 0; n < kept; ++n) document.Redo();
        QVERIFY(document.Font() == states.back());
    }
};

QTEST_MAIN(TFontDocumentTest)
#include "font_document_test.moc"
