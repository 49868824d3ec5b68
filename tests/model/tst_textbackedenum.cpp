// Tables keyed by an enumeration: rows written in any order are placed by enumerator, and a table
// lacking a row or holding one twice is refused when compiling.
#include "model/TextBackedEnum.h"

#include <QtTest>

namespace {

enum class Shade { light, medium, dark };

struct Row
{
    Shade shade;
    int weight;

    bool operator==(const Row&) const = default;
};

static_assert(enumeratorCount<Shade>() == 3);
static_assert(holdsEachEnumeratorOnce(std::to_array<Row>({{Shade::dark, 3}, {Shade::light, 1}, {Shade::medium, 2}}),
                                      &Row::shade));
static_assert(placedByEnumerator(std::to_array<Row>({{Shade::dark, 3}, {Shade::light, 1}, {Shade::medium, 2}}),
                                 &Row::shade) ==
              std::to_array<Row>({{Shade::light, 1}, {Shade::medium, 2}, {Shade::dark, 3}}));
// A row missing (the last enumerator's, which no size would show), or one twice.
static_assert(!holdsEachEnumeratorOnce(std::to_array<Row>({{Shade::light, 1}, {Shade::medium, 2}}), &Row::shade));
static_assert(!holdsEachEnumeratorOnce(std::to_array<Row>({{Shade::light, 1}, {Shade::medium, 2}, {Shade::medium, 3}}),
                                       &Row::shade));
static_assert(!holdsEachEnumeratorOnce(
    std::to_array<Row>({{Shade::light, 1}, {Shade::medium, 2}, {Shade::dark, 3}, {Shade::dark, 4}}), &Row::shade));

} // namespace

template <>
struct TextBackedEnum<Shade>
{
    static constexpr auto cases =
        std::to_array<TextCase<Shade>>({{Shade::dark, u"Dark"}, {Shade::light, u"Light"}, {Shade::medium, u"Medium"}});
};

class TextBackedEnumTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void casesWrittenInAnyOrderReadInDeclaredOrder()
    {
        QCOMPARE(allCases<Shade>(), (QList<Shade>{Shade::light, Shade::medium, Shade::dark}));
        QCOMPARE(rawValue(Shade::dark), QStringLiteral("Dark"));
        QCOMPARE(rawValue(Shade::light), QStringLiteral("Light"));
        QCOMPARE(fromRawValue<Shade>(u"Medium"), std::optional(Shade::medium));
        QCOMPARE(fromRawValue<Shade>(u"dark"), std::nullopt);
    }
};

QTEST_MAIN(TextBackedEnumTest)
#include "tst_textbackedenum.moc"
