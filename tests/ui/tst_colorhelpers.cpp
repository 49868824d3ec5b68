/*
 * Checks the colour helpers: hex text parsed into an opaque colour with a fallback, names hashed
 * into one of six avatar colour lists, tints that resolve differently by appearance, two-stop
 * gradients, fixed palette values, and the appearance setting's round trip through its raw text.
 * Each _data slot fills rows that the slot of the same name fetches by column name. The two
 * helpers at the top build colours and compare them within a tolerance.
 */
#include "ui/AppearanceSetting.h"
#include "ui/ColorHelpers.h"
#include "ui/Palette.h"

#include <QtTest>

namespace {

QColor rgb(int r, int g, int b)
{
    return QColor(r, g, b);
}

// Compares all four channels as fractions of 1 within 0.002, about half of one 8-bit step (1/255
// is near 0.0039), so colours computed in float still match after rounding to integer channels.
bool near(const QColor& a, const QColor& b)
{
    const double tolerance = 0.002;
    return std::abs(a.redF() - b.redF()) < tolerance && std::abs(a.greenF() - b.greenF()) < tolerance &&
           std::abs(a.blueF() - b.blueF()) < tolerance && std::abs(a.alphaF() - b.alphaF()) < tolerance;
}

} // namespace

class ColorHelpersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows pin the parser. Hashes at either end are dropped, and the rest must be one
    // hexadecimal number that fits in 64 bits, with an optional plus sign (a minus only before
    // zero). Its low 24 bits are the red, green and blue bytes: #FFF is 0x000FFF, giving red 0,
    // green 15 and blue 255, and #1234567 keeps 0x234567. Spaces, an 0x prefix, a hash in the
    // middle, a bare sign or a value over 64 bits give the fallback.
    void colorFromHex_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("expected");
        // Every failing row expects this colour, which is also what the first valid row parses to.
        const QColor fallback = rgb(79, 124, 255);
        QTest::newRow("hash") << "#4F7CFF" << rgb(79, 124, 255);
        QTest::newRow("no hash") << "4F7CFF" << rgb(79, 124, 255);
        QTest::newRow("hashes on both ends") << "##4F7CFF#" << rgb(79, 124, 255);
        QTest::newRow("lower case") << "#12b886" << rgb(0x12, 0xB8, 0x86);
        QTest::newRow("three digits are a number, not a short form") << "#FFF" << rgb(0, 15, 255);
        QTest::newRow("seven digits keep the last six") << "#1234567" << rgb(0x23, 0x45, 0x67);
        QTest::newRow("leading zeros beyond 64 bits") << "#00000000000000000000FF0000" << rgb(255, 0, 0);
        QTest::newRow("plus sign") << "+FF" << rgb(0, 0, 255);
        QTest::newRow("minus zero") << "-0" << rgb(0, 0, 0);
        QTest::newRow("empty") << "" << fallback;
        QTest::newRow("lone hash") << "#" << fallback;
        QTest::newRow("not hexadecimal") << "#GG0000" << fallback;
        QTest::newRow("leading space") << " #4F7CFF" << fallback;
        QTest::newRow("trailing space") << "#4F7CFF " << fallback;
        QTest::newRow("over 64 bits") << "#10000000000000000" << fallback;
        QTest::newRow("minus before a value") << "-FF" << fallback;
        QTest::newRow("sign alone") << "#+" << fallback;
        QTest::newRow("0x prefix") << "0x4F7CFF" << fallback;
        QTest::newRow("hash inside") << "#4F#7CFF" << fallback;
    }

    void colorFromHex()
    {
        QFETCH(QString, text);
        QFETCH(QColor, expected);
        const QColor color = ::colorFromHex(text);
        // Comparing rgba() already includes alpha; the second check states outright that parsed
        // and fallback colours alike come out opaque.
        QCOMPARE(color.rgba(), expected.rgba());
        QCOMPARE(color.alpha(), 255);
    }

    // The avatar column is the hash modulo the six avatar lists: A hashes to its code point 65 and
    // 65 % 6 = 5, Acme gives 3418 % 6 = 4, Globex 61515 % 6 = 3, and the empty name gives 0.
    void nameHash_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("hash");
        QTest::addColumn<int>("avatar");
        QTest::newRow("empty") << "" << 0 << 0;
        QTest::newRow("A") << "A" << 65 << 5;
        QTest::newRow("Acme") << "Acme" << 3418 << 4;
        QTest::newRow("Acme Co") << "Acme Co" << 15634 << 4;
        QTest::newRow("Globex") << "Globex" << 61515 << 3;
        QTest::newRow("Initech") << "Initech" << 57434 << 2;
        // One scalar above U+FFFF counts once, not as two UTF-16 halves.
        QTest::newRow("emoji") << QString::fromUcs4(U"\U0001F600") << 0x1F600 % 65536 << (0x1F600 % 65536) % 6;
    }

    void nameHash()
    {
        QFETCH(QString, name);
        QFETCH(int, hash);
        QFETCH(int, avatar);
        QCOMPARE(::nameHash(name), hash);
        // The expected list is looked up by index in the palette, so this checks which list is
        // chosen, not the colours inside it.
        QCOMPARE(Palette::clientAvatarColors(name), Palette::clientAvatarPalette().at(avatar));
    }

    // A long name made of large code points must still hash into 0 to 65535, the range the avatar
    // index is taken from.
    void nameHashOfLongNameStaysIn16Bits()
    {
        const int hash = ::nameHash(QString(5000, QChar(0x10FF)) + QString::fromUcs4(U"\U0010FFFF"));
        QVERIFY(hash >= 0 && hash < 65536);
    }

    // Order matters because the index derived from nameHash selects a list by position: A lands on
    // index 5, amberOrange, whose first colour is the one checked.
    void avatarListsInOrder()
    {
        const QList<ColorList> expected{Palette::violetPurple(), Palette::violetBlue(), Palette::cyanBlue(),
                                        Palette::mintTeal(),     Palette::orangePink(), Palette::amberOrange()};
        QCOMPARE(Palette::clientAvatarPalette(), expected);
        QCOMPARE(Palette::clientAvatarColors(QStringLiteral("A")).first(), QColor::fromRgbF(0.98f, 0.72f, 0.3f));
    }

    // resolve(true) is the dark appearance, as the dark surface in paletteValues shows. There the
    // tint is the colour itself, while the light variant scales each channel by 0.62.
    void legibleTintDarkensOnlyInLight()
    {
        const AppColor tint = legibleTint(Palette::violet());
        QCOMPARE(tint.resolve(true), Palette::violet());
        QVERIFY(near(tint.resolve(false), QColor::fromRgbF(0.49f * 0.62f, 0.42f * 0.62f, 0.62f)));
    }

    // The second stop moves each channel 30% of the way to white: red 79 becomes 79 + 176 * 0.3 =
    // 131.8, about 0.517, and blue 255 stays at 1.
    void hexGradientLightensTowardWhite()
    {
        const ColorList gradient = hexGradient(QStringLiteral("#4F7CFF"));
        QCOMPARE(gradient.size(), 2);
        QCOMPARE(gradient[0].rgba(), rgb(79, 124, 255).rgba());
        const auto lighter = [](int c) { return float((c + (255 - c) * 0.3) / 255.0); };
        QVERIFY(near(gradient[1], QColor::fromRgbF(lighter(79), lighter(124), 1.0f)));
        // Unreadable text lightens the fallback colour.
        QCOMPARE(hexGradient(QStringLiteral("nope")), gradient);
    }

    void paletteValues()
    {
        QCOMPARE(Palette::surface().resolve(true), rgb(11, 11, 13));
        QCOMPARE(Palette::surface().resolve(false), rgb(247, 247, 249));
        QCOMPARE(Palette::ink().resolve(false), rgb(17, 17, 20));
        QCOMPARE(Palette::inkInverse().resolve(true), Palette::canvasTop().resolve(true));
        QCOMPARE(Palette::forest().size(), 1);
        QCOMPARE(Palette::graphite().last(), QColor::fromRgbF(0.38f, 0.38f, 0.38f));
    }

    // A setting of -1 marks text that must not parse; parsing is case-sensitive, so Dark fails
    // where dark succeeds.
    void appearanceSettingFromRaw_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<int>("setting");
        QTest::newRow("system") << "system" << int(AppearanceSetting::system);
        QTest::newRow("dark") << "dark" << int(AppearanceSetting::dark);
        QTest::newRow("light") << "light" << int(AppearanceSetting::light);
        QTest::newRow("capital D") << "Dark" << -1;
        QTest::newRow("empty") << "" << -1;
    }

    void appearanceSettingFromRaw()
    {
        QFETCH(QString, raw);
        QFETCH(int, setting);
        const std::optional<AppearanceSetting> parsed = fromRawValue<AppearanceSetting>(raw);
        QCOMPARE(parsed.has_value(), setting >= 0);
        if (parsed) {
            QCOMPARE(int(*parsed), setting);
            // Valid rows must also round-trip: the raw value of the parsed setting is the original
            // text.
            QCOMPARE(rawValue(*parsed), raw);
        }
    }
};

// QTEST_MAIN supplies main and runs each private slot as a test; the moc include provides the
// Q_OBJECT code for a class declared in a .cpp file.
QTEST_MAIN(ColorHelpersTest)
#include "tst_colorhelpers.moc"
