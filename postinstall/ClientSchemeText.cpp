/*
 * Produces a complete client scheme as key-value text from tables held in the code. Small helpers
 * assemble the font settings, two tables hold the base settings and the fonts, and a writer turns
 * them into nested, indented blocks. The order of the tables is the order of the text, and the
 * writer tracks the nesting only by a depth count, so the calls that open and close blocks have to
 * pair up.
 */
#include "ClientSchemeText.h"

#include <initializer_list>
#include <vector>

namespace {

// Neither pointer is owned: the tables here fill them with string literals, which last as long as
// the program.
struct KeyValue {
    const char* key;
    const char* value;
};

// A vector instead of a map, because the properties are written in exactly this order.
typedef std::vector<KeyValue> FontSetting;

struct FontBlock {
    const char* name;
    // Whether the block's name is written between double quotes, as for "DebugFixed" but not for
    // Default.
    bool quoted;
    // The position of a setting becomes its number in the text, so inserting one in the middle
    // renumbers those after it.
    std::vector<FontSetting> settings;
};

// name, tall and weight come first in every setting, then the others.
FontSetting Face(const char* name, const char* tall, const char* weight, std::initializer_list<KeyValue> more = {})
{
    FontSetting setting = {{"name", name}, {"tall", tall}, {"weight", weight}};
    // The extra properties keep the order of the call: HudNumbersSmall gets additive ahead of
    // antialias, HudNumbers the other way round.
    setting.insert(setting.end(), more);
    return setting;
}

// A fallback face for the first 256 characters, its range ahead of its weight.
FontSetting LatinFallback(const char* name, const char* tall)
{
    return {{"name", name}, {"tall", tall}, {"range", "0x0000 0x00FF"}, {"weight", "0"}};
}

// These shared properties are initialized from constants, so they are ready before any table that
// copies them is built.
const KeyValue kAntialias = {"antialias", "1"};
const KeyValue kAdditive = {"additive", "1"};
const KeyValue kCustom = {"custom", "1"};
// Covers 384 code points, against the 256 of LatinFallback.
const KeyValue kExtendedLatin = {"range", "0x0000 0x017F"};

std::vector<FontSetting> SmallVerdanaSettings()
{
    // The yres ranges join without gap or overlap from 480 to 6000: one ends at 599, the next
    // starts at 600. Moving a bound means moving its neighbour too. Antialiasing starts with the
    // third range.
    return {
        Face("Verdana", "12", "0", {kExtendedLatin, {"yres", "480 599"}}),
        Face("Verdana", "13", "0", {kExtendedLatin, {"yres", "600 767"}}),
        Face("Verdana", "14", "0", {kExtendedLatin, {"yres", "768 1023"}, kAntialias}),
        Face("Verdana", "20", "0", {kExtendedLatin, {"yres", "1024 1199"}, kAntialias}),
        Face("Verdana", "24", "0", {kExtendedLatin, {"yres", "1200 6000"}, kAntialias}),
    };
}

std::vector<FontSetting> Followed(std::vector<FontSetting> settings, std::initializer_list<FontSetting> more)
{
    // The added settings take the next numbers. After the five Verdana sizes, the Arial fallback
    // of DefaultSmall becomes "6", while DefaultVerySmall gets "6" and "7".
    settings.insert(settings.end(), more);
    return settings;
}

const std::vector<KeyValue>& BaseSettings()
{
    // Equal values are separate entries: changing FgColor leaves Panel.FgColor at its old "255 220
    // 0 100".
    static const std::vector<KeyValue> settings = {
        {"FgColor", "255 220 0 100"},
        {"BgColor", "0 0 0 76"},
        {"Panel.FgColor", "255 220 0 100"},
        {"Panel.BgColor", "0 0 0 76"},
        {"BrightFg", "255 220 0 255"},
        {"DamagedBg", "180 0 0 200"},
        {"DamagedFg", "180 0 0 230"},
        {"BrightDamagedFg", "255 0 0 255"},
        {"SelectionNumberFg", "255 220 0 255"},
        {"SelectionTextFg", "255 220 0 255"},
        {"SelectionEmptyBoxBg", "0 0 0 80"},
        {"SelectionBoxBg", "0 0 0 80"},
        {"SelectionSelectedBoxBg", "0 0 0 80"},
        {"ZoomReticleColor", "255 220 0 255"},
        {"Yellowish", "255 160 0 255"},
        {"Normal", "255 208 64 255"},
        {"Caution", "255 48 0 255"},
        {"Main.Title1.X", "76"},
        {"Main.Title1.Y", "130"},
        {"Main.Title1.Color", "255 255 255 255"},
        {"Main.Title2.X", "76"},
        {"Main.Title2.Y", "180"},
        {"Main.Title2.Color", "255 255 255 255"},
        {"Main.Menu.X", "76"},
        {"Main.Menu.Y", "240"},
        {"Main.BottomBorder", "32"},
    };
    return settings;
}

const std::vector<FontBlock>& Fonts()
{
    // Default and HudSelectionText hold one setting per yres range, and their ranges join from 1
    // to 10000, so a changed bound needs its neighbour changed as well. The properties of each
    // setting are listed in the order they are written.
    static const std::vector<FontBlock> fonts = {
        {"DebugFixed", true, {Face("Courier New", "14", "400", {kAntialias})}},
        {"DebugFixedSmall", true, {Face("Courier New", "14", "400", {kAntialias})}},
        {"Default", false,
         {
             Face("Verdana", "9", "700", {kAntialias, {"yres", "1 599"}}),
             Face("Verdana", "12", "700", {kAntialias, {"yres", "600 767"}}),
             Face("Verdana", "14", "900", {kAntialias, {"yres", "768 1023"}}),
             Face("Verdana", "20", "900", {kAntialias, {"yres", "1024 1199"}}),
             Face("Verdana", "24", "900", {kAntialias, {"yres", "1200 10000"}, kAdditive}),
         }},
        {"DefaultSmall", true, Followed(SmallVerdanaSettings(), {LatinFallback("Arial", "12")})},
        {"DefaultVerySmall", true,
         Followed(SmallVerdanaSettings(), {LatinFallback("Verdana", "12"), LatinFallback("Arial", "11")})},
        {"WeaponIcons", false, {Face("HalfLife2", "64", "0", {kAntialias, kAdditive, kCustom})}},
        {"WeaponIconsSelected", false,
         {Face("HalfLife2", "64", "0", {kAntialias, {"blur", "5"}, {"scanlines", "2"}, kAdditive, kCustom})}},
        {"Crosshairs", false,
         {Face("HalfLife2", "40", "0", {{"antialias", "0"}, kAdditive, kCustom, {"yres", "1 10000"}})}},
        {"QuickInfo", false, {Face("HL2cross", "28", "0", {kAntialias, kAdditive, kCustom})}},
        {"HudNumbers", false, {Face("HalfLife2", "32", "0", {kAntialias, kAdditive, kCustom})}},
        {"HudNumbersGlow", false,
         {Face("HalfLife2", "32", "0", {{"blur", "4"}, {"scanlines", "2"}, kAntialias, kAdditive, kCustom})}},
        {"HudNumbersSmall", false, {Face("HalfLife2", "16", "1000", {kAdditive, kAntialias, kCustom})}},
        {"HudSelectionNumbers", false, {Face("Verdana", "11", "700", {kAntialias, kAdditive})}},
        {"HudHintTextLarge", false, {Face("Verdana", "14", "1000", {kAntialias, kAdditive})}},
        {"HudHintTextSmall", false, {Face("Verdana", "11", "0", {kAntialias, kAdditive})}},
        {"HudSelectionText", false,
         {
             Face("Verdana", "8", "700", {kAntialias, {"yres", "1 599"}}),
             Face("Verdana", "10", "700", {kAntialias, {"yres", "600 767"}}),
             Face("Verdana", "12", "900", {kAntialias, {"yres", "768 1023"}}),
             Face("Verdana", "16", "900", {kAntialias, {"yres", "1024 1199"}}),
             Face("Verdana", "17", "1000", {kAntialias, {"yres", "1200 10000"}}),
         }},
        {"BudgetLabel", false, {Face("Courier New", "14", "400", {{"outline", "1"}})}},
        {"DebugOverlay", false, {Face("Courier New", "14", "400", {{"outline", "1"}})}},
        {"CloseCaption_Normal", true, {Face("Tahoma", "26", "500")}},
        {"CloseCaption_Italic", true, {Face("Tahoma", "26", "500", {{"italic", "1"}})}},
        {"CloseCaption_Bold", true, {Face("Tahoma", "26", "900")}},
        {"CloseCaption_BoldItalic", true, {Face("Tahoma", "26", "900", {{"italic", "1"}})}},
        {"Marlett", true, {Face("Marlett", "14", "0", {{"symbol", "1"}})}},
        {"Trebuchet24", true,
         {Face("Trebuchet MS", "24", "900", {{"range", "0x0000 0x007F"}, kAntialias, kAdditive})}},
        {"Trebuchet18", true, {Face("Trebuchet MS", "18", "900")}},
        {"ClientTitleFont", false, {Face("Tahoma", "30", "5", {{"additive", "0"}, kAntialias})}},
        {"CreditsLogo", false, {Face("Verdana", "128", "0", {kAntialias, kAdditive, kCustom})}},
        {"CreditsText", false, {Face("Trebuchet MS", "20", "900", {kAntialias, kAdditive})}},
        {"CreditsOutroLogos", false, {Face("Verdana", "48", "0", {kAntialias, kAdditive, kCustom})}},
        {"CreditsOutroText", false, {Face("Verdana", "9", "900", {kAntialias})}},
        {"CenterPrintText", false, {Face("Trebuchet MS", "18", "900", {kAntialias, kAdditive})}},
        {"HDRDemoText", false, {Face("Trebuchet MS", "24", "900", {kAntialias, kAdditive})}},
    };
    return fonts;
}

// Key-value resource text: blocks and items indented by one tab per level.
class ResourceWriter {
public:
    void Open(const std::string& key)
    {
        // The key is written as given, so a caller that needs quotes adds them with Quoted; Item
        // quotes both of its strings itself.
        Line(key);
        Line("{");
        // Raised only after the brace, which therefore lines up with its key.
        ++mDepth;
    }
    void Close()
    {
        // Lowered first, so that the closing brace lines up with the opening one. The depth is
        // unsigned: a Close without an Open would wrap it to a huge number of tabs, and the append
        // would throw.
        --mDepth;
        Line("}");
    }
    // Nothing is escaped, so a double quote inside a key or value would end the quoting early.
    void Item(const std::string& key, const std::string& value) { Line(Quoted(key) + "\t\t" + Quoted(value)); }
    static std::string Quoted(const std::string& text) { return "\"" + text + "\""; }
    const std::string& Text() const { return mText; }

private:
    void Line(const std::string& line)
    {
        // At depth 0 this adds nothing. A font property gets four tabs, as Scheme, Fonts, the font
        // and its setting are open around it.
        mText.append(mDepth, '\t');
        mText += line;
        mText += '\n';
    }

    std::string mText;
    size_t mDepth = 0;
};

std::string BuildClientSchemeText()
{
    ResourceWriter scheme;
    scheme.Open("Scheme");
    scheme.Open("Colors");
    // Colors holds no items but is still written, as a key with an empty pair of braces.
    scheme.Close();

    scheme.Open("BaseSettings");
    for (const KeyValue& setting : BaseSettings())
        scheme.Item(setting.key, setting.value);
    scheme.Close();

    scheme.Open("Fonts");
    for (const FontBlock& font : Fonts()) {
        scheme.Open(font.quoted ? ResourceWriter::Quoted(font.name) : font.name);
        for (size_t i = 0; i < font.settings.size(); ++i) {
            // Settings are numbered from 1 within each font: index 0 is written as "1".
            scheme.Open(ResourceWriter::Quoted(std::to_string(i + 1)));
            for (const KeyValue& property : font.settings[i])
                scheme.Item(property.key, property.value);
            scheme.Close();
        }
        scheme.Close();
    }
    scheme.Close();

    scheme.Open("CustomFontFiles");
    // The keys are plain running numbers here too, but written by hand, so a further font file
    // needs the next one.
    scheme.Item("1", "resource/HALFLIFE2.ttf");
    scheme.Item("2", "resource/HL2crosshairs.ttf");
    scheme.Close();
    // Closes Scheme, the outermost block, which brings the depth back to 0.
    scheme.Close();
    return scheme.Text();
}

} // namespace

const std::string& ClientSchemeText()
{
    // Built on the first call and kept until the program ends, so later calls return a reference
    // to the same string without building it again.
    static const std::string text = BuildClientSchemeText();
    return text;
}
