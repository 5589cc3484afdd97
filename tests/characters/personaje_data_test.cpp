// Roster entries: built-in characters, data files, missing files and what is read from a file.
#include "characters/personaje_data.h"

#include <gtest/gtest.h>

#include <string>

#include "characters/temporary_assets.h"
#include "platform/core/log.h"

using zintaro::PersonajeData;
using zintaro::fixtures::TemporaryAssets;

namespace {

// Writes small XML files into a temporary assets folder, builds PersonajeData entries over them
// and checks their fields and the log. Ids 0 and 1 are built in; another id n is read from
// XMLDatosPersonajes/Character_n.xml while the entry is constructed, so the file must be written
// first. This helper puts its arguments in as raw markup, which lets a test pass nested elements,
// entities or bad numbers.
std::string dataFile(const std::string& id, const std::string& name, const std::string& single = "0",
                     const std::string& total = "0", const std::string& share = "0") {
    return "<data><id>" + id + "</id><name>" + name + "</name><singleMts>" + single + "</singleMts><totalMts>" + total +
           "</totalMts><share>" + share + "</share></data>";
}

class PersonajeDataTest : public ::testing::Test {
protected:
    void SetUp() override { engine::log::setEchoToStandardError(false); }
    TemporaryAssets assets;
};

// The planted files differ from the built-in data in every checked value, so reading one would
// show at once, as the name Impostor or a distance of 9.
TEST_F(PersonajeDataTest, BuiltInCharactersNeedNoFileAndIgnoreOne) {
    // Files for 0 and 1 exist here but must never be read.
    assets.write("XMLDatosPersonajes/Character_0.xml", dataFile("5", "Impostor", "9", "9", "9"));
    assets.write("XMLDatosPersonajes/Character_1.xml", dataFile("6", "Impostor", "9", "9", "9"));
    // The capture has to exist before the entries do, since any error line is logged during
    // construction.
    engine::log::Capture capture;
    const PersonajeData vavo(0);
    const PersonajeData dudo(1);
    EXPECT_EQ(vavo.Name(), "Vavo");
    EXPECT_EQ(vavo.Id(), 0);
    EXPECT_TRUE(vavo.UnLocked());
    EXPECT_EQ(dudo.Name(), "Dudo");
    EXPECT_EQ(dudo.Id(), 1);
    EXPECT_TRUE(dudo.UnLocked());
    for (const PersonajeData* entry : {&vavo, &dudo}) {
        EXPECT_EQ(entry->SingleMts(), 0);
        EXPECT_EQ(entry->TotalMts(), 0);
        EXPECT_EQ(entry->Share(), 0);
    }
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(PersonajeDataTest, FileBackedEntryTakesNameAndNumbersFromItsFile) {
    assets.write("XMLDatosPersonajes/Character_2.xml", dataFile("2", "Ramón", "250", "4000", "1"));
    const PersonajeData entry(2);
    EXPECT_TRUE(entry.UnLocked());
    EXPECT_EQ(entry.Id(), 2);
    EXPECT_EQ(entry.Name(), "Ramón");
    EXPECT_EQ(entry.SingleMts(), 250);
    EXPECT_EQ(entry.TotalMts(), 4000);
    EXPECT_EQ(entry.Share(), 1);
}

TEST_F(PersonajeDataTest, IdComesFromTheFileNotFromTheRosterId) {
    // The 5 only picks the file; the 7 written inside it becomes Id().
    assets.write("XMLDatosPersonajes/Character_5.xml", dataFile("7", "Siete"));
    const PersonajeData entry(5);
    EXPECT_EQ(entry.Id(), 7);
    EXPECT_EQ(entry.Name(), "Siete");
    EXPECT_TRUE(entry.UnLocked());
}

TEST_F(PersonajeDataTest, MissingFileLogsTheErrorLineAndLeavesTheEntryAsFreshlyMade) {
    struct Case {
        int id;
        std::string line;
    };
    // The comparison is exact, so the space at the end of each line counts. A negative id is
    // reported like any other id without a file.
    const Case cases[] = {{9, "Can't load character 9 XML file "}, {-4, "Can't load character -4 XML file "}};
    for (const Case& c : cases) {
        engine::log::Capture capture;
        const PersonajeData entry(c.id);
        // The next lines read element 0, so a wrong count has to end the test here.
        ASSERT_EQ(capture.lines().size(), 1u) << c.id;
        EXPECT_EQ(capture.lines()[0].level, engine::log::Level::Error);
        EXPECT_EQ(capture.lines()[0].text, c.line);
        EXPECT_FALSE(entry.UnLocked());
        // Name() is an optional: no value means that no name was read, while an empty name element
        // gives an empty string.
        EXPECT_FALSE(entry.Name().has_value());
        EXPECT_EQ(entry.Id(), 0);
        EXPECT_EQ(entry.SingleMts(), 0);
        EXPECT_EQ(entry.TotalMts(), 0);
        EXPECT_EQ(entry.Share(), 0);
    }
}

// A data file that is not well-formed, has another root or lacks one of the five elements is
// reported as a missing one is, naming the file, and the character cannot be picked.
TEST_F(PersonajeDataTest, MalformedFileLogsAnErrorNamingItAndLeavesTheEntryAsFreshlyMade) {
    const std::string good = dataFile("3", "Tres", "1", "2", "3");
    std::string random;
    // A formula instead of a generator gives the same bytes on every run: 13, 252, 235 and so on.
    // The odd factor takes it through all 256 byte values, zero included.
    for (int i = 0; i < 3000; ++i) random += static_cast<char>((i * 7919 + 13) % 256);
    std::string deep = "<data><id>3</id><name>";
    // A million open elements would exhaust the stack of a reader that recursed once per level.
    for (int i = 0; i < 1000000; ++i) deep += "<n>";
    const std::pair<const char*, std::string> cases[] = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"empty", ""},
        {"random bytes", random},
        {"another root",
         "<datos><id>3</id><name>Tres</name><singleMts>1</singleMts><totalMts>2</totalMts>"
         "<share>3</share></datos>"},
        {"an element missing",
         "<data><id>3</id><name>Tres</name><singleMts>1</singleMts><totalMts>2</totalMts></data>"},
        {"unclosed deep nesting", deep},
    };
    for (const auto& [what, text] : cases) {
        // Each case overwrites the same file, which works because every new entry reads it afresh.
        assets.write("XMLDatosPersonajes/Character_3.xml", text);
        engine::log::Capture capture;
        const PersonajeData entry(3);
        ASSERT_EQ(capture.lines().size(), 1u) << what;
        EXPECT_EQ(capture.lines()[0].level, engine::log::Level::Error) << what;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The reason that follows the colon is left open.
        EXPECT_EQ(capture.lines()[0].text.rfind("Can't load character 3 XML file XMLDatosPersonajes/Character_3: ", 0),
                  0u)
            << what << ": " << capture.lines()[0].text;
        EXPECT_FALSE(entry.UnLocked()) << what;
        EXPECT_FALSE(entry.Name().has_value()) << what;
        EXPECT_EQ(entry.Id(), 0) << what;
    }
    // Deep nesting that is closed is a well-formed name like any other.
    std::string closed = deep.substr(0, deep.size() - 3) + "Tres";
    // Dropping the last three characters of deep removed one of its million opening tags, so
    // 999,999 closing tags balance the rest; hence the count from 1.
    for (int i = 1; i < 1000000; ++i) closed += "</n>";
    closed += "</name><singleMts>1</singleMts><totalMts>2</totalMts><share>3</share></data>";
    assets.write("XMLDatosPersonajes/Character_3.xml", closed);
    engine::log::Capture capture;
    const PersonajeData entry(3);
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_EQ(entry.Name(), "Tres");
    EXPECT_TRUE(entry.UnLocked());
}

TEST_F(PersonajeDataTest, NameIsTheWholeTextWithBlanksNestedTextAndEntities) {
    struct Case {
        std::string markup;
        std::string name;
    };
    // Nested text is joined in document order with its blanks kept. Character 241 is ñ, whose
    // UTF-8 bytes are C3 B1.
    const Case cases[] = {
        {"  Lolo  ", "  Lolo  "},
        {" ", " "},
        {"", ""},
        {"El <b>gran</b> <i>Lo<u>lo</u></i>", "El gran Lolo"},
        {"Tom &amp; Jerry &#241;", "Tom & Jerry \xC3\xB1"},
        {"<![CDATA[<raw>]]> text", "<raw> text"},
        {"line one\n  line two", "line one\n  line two"},
    };
    for (const Case& c : cases) {
        // The share, total and single values keep their default of 0, so only the name varies
        // between cases.
        assets.write("XMLDatosPersonajes/Character_3.xml", dataFile("3", c.markup));
        EXPECT_EQ(PersonajeData(3).Name(), c.name) << c.markup;
    }
}

TEST_F(PersonajeDataTest, IntegerElementsFollowTheIntegerRuleOneByOne) {
    // A bad number gives 0 and the read goes on with the next element.
    assets.write("XMLDatosPersonajes/Character_4.xml",
                 "<data><share> -3 </share><totalMts>2.5</totalMts><singleMts> 250 </singleMts>"
                 "<name>N</name><id>250m</id></data>");
    // The file lists its elements in the reverse of dataFile's order, so each value must be found
    // by its name, not by its position.
    const PersonajeData entry(4);
    EXPECT_EQ(entry.Id(), 0);
    EXPECT_EQ(entry.SingleMts(), 250);
    EXPECT_EQ(entry.TotalMts(), 0);
    EXPECT_EQ(entry.Share(), -3);
    EXPECT_EQ(entry.Name(), "N");
    // Being unlocked depends on the elements being present, not on their numbers being good: the
    // id 250m reads as 0 and the entry still counts.
    EXPECT_TRUE(entry.UnLocked());
}

TEST_F(PersonajeDataTest, EachPathTakesItsFirstElementInDocumentOrder) {
    // Deeper comes first in the document but sits one level too low; only direct children of the
    // root count, and among those the first wins.
    assets.write("XMLDatosPersonajes/Character_6.xml",
                 "<data unlocked=\"no\">"
                 "<other><name>Deeper</name></other>"
                 "<name>First</name><id>6</id><name>Second</name><id>60</id>"
                 "<singleMts>1</singleMts><totalMts>2</totalMts><share>3</share><share>30</share>"
                 "</data>");
    const PersonajeData entry(6);
    EXPECT_EQ(entry.Name(), "First");
    EXPECT_EQ(entry.Id(), 6);
    EXPECT_EQ(entry.Share(), 3);
}

TEST_F(PersonajeDataTest, ElementNamesAreCaseSensitive) {
    // The wrongly cased elements stand before the right ones, so a reader that ignored case would
    // take 9, Wrong and 5.
    assets.write("XMLDatosPersonajes/Character_7.xml",
                 "<data><ID>9</ID><id>7</id><Name>Wrong</Name><name>Right</name>"
                 "<singlemts>5</singlemts><singleMts>1</singleMts><totalMts>2</totalMts><share>3</share></data>");
    const PersonajeData entry(7);
    EXPECT_EQ(entry.Id(), 7);
    EXPECT_EQ(entry.Name(), "Right");
    EXPECT_EQ(entry.SingleMts(), 1);
}

TEST_F(PersonajeDataTest, TwoEntriesForTheSameIdAreEqualAndIndependent) {
    assets.write("XMLDatosPersonajes/Character_8.xml", dataFile("8", "Ocho", "10", "20", "0"));
    const PersonajeData first(8);
    // Each build reads the file again: a change in between shows in the later entry only.
    const PersonajeData second(8);
    EXPECT_EQ(first, second);
    assets.write("XMLDatosPersonajes/Character_8.xml", dataFile("8", "Cambiado", "11", "20", "0"));
    const PersonajeData third(8);
    EXPECT_EQ(third.Name(), "Cambiado");
    EXPECT_EQ(first.Name(), "Ocho");
    // The entries keep their own values: rewriting the file after they were built changes neither
    // of them.
    EXPECT_EQ(first, second);
    EXPECT_FALSE(first == third);
}

}  // namespace
