/*
 * Pins the exact texts that pass between the coordinate boxes, the map pages and the place list
 * export. Most tests compare literal inputs with literal results, so a change in spacing, digits
 * or field order shows up here. The coordinate order differs by call: some take longitude first
 * and others latitude first, while the addresses put latitude first. A point picked on a page
 * comes back through its hidden inputs and is taken when it is complete and new, or when it names
 * a listed place. The export's file test works in a temporary folder, and no test relies on
 * another having run.
 */
#include "location/MapAddress.h"
#include "location/MapPage.h"
#include "location/MapPicking.h"
#include "location/PlaceListExport.h"

#include "TestGrid.h"

#include <gtest/gtest.h>

namespace kev {
namespace {

TEST(MapAddress, SiteAddressLatitudeFirstTextsTrimmed) {
    // Longitude is passed first but written second. The digits stay as typed, trailing zero of
    // -6.1750 included, so the text is not reformatted as a number.
    EXPECT_EQ(siteMapAddress("106.8167", "-6.1750"),
              "https://www.google.com/maps/@-6.1750,106.8167,8z");
    EXPECT_EQ(siteMapAddress("\t106.8 ", " -6.2 "), "https://www.google.com/maps/@-6.2,106.8,8z");
    // One empty box discards the other as well: the default point replaces both, so a typed
    // latitude is not paired with the default longitude.
    EXPECT_EQ(siteMapAddress("", "-6.2"), "https://www.google.com/maps/@-6.9500,107.6167,8z");
    EXPECT_EQ(siteMapAddress("106.8", ""), "https://www.google.com/maps/@-6.9500,107.6167,8z");
}

// Latitude comes first here, the reverse of siteMapAddress, and nothing is trimmed or defaulted: a
// leading space survives and two empty texts leave a bare comma.
TEST(MapAddress, LatitudeFirstTextsAsTheyStand) {
    EXPECT_EQ(mapViewAddress(" -6.1750", "106.8167"),
              "https://www.google.com/maps/@ -6.1750,106.8167,8z");
    EXPECT_EQ(mapViewAddress("", ""), "https://www.google.com/maps/@,,8z");
}

TEST(MapAddress, PointsOfTheBoxes) {
    struct Case {
        const char* lon;
        const char* lat;
        // Nothing when either box is empty or is not a number.
        std::optional<MapPoint> boxes; // Browse
        // An empty box gives the default point, but text that is not a number still gives nothing.
        std::optional<MapPoint> site;  // a run
    };
    // A decimal comma, as in "106,8", is refused outright rather than read as 106.
    const Case cases[] = {
        {"106.8167", "-6.1750", MapPoint{-6.175, 106.8167}, MapPoint{-6.175, 106.8167}},
        {"\t106.8 ", " -6.2\r", MapPoint{-6.2, 106.8}, MapPoint{-6.2, 106.8}},
        {"", "-6.2", std::nullopt, MapPoint{-6.95, 107.6167}},
        {"106.8", "", std::nullopt, MapPoint{-6.95, 107.6167}},
        {"106,8", "-6.2", std::nullopt, std::nullopt},
        {"106.8", "south", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(boxesMapPoint(c.lon, c.lat), c.boxes) << c.lon << " " << c.lat;
        EXPECT_EQ(siteMapPoint(c.lon, c.lat), c.site) << c.lon << " " << c.lat;
    }
}

TEST(MapAddress, OfflineMapWithItsViewAndSite) {
    // Without a site the address has no site parameter at all. Numbers take their short form, so
    // 100 is written without decimals.
    EXPECT_EQ(offlineMapAddress({-6.175, 106.8167}, 8, std::nullopt),
              "kevmap://map/offline/index.html?view=-6.175,106.8167,8");
    EXPECT_EQ(offlineMapAddress({0.5, 100}, 11, MapPoint{-0.9492, 100.3543}),
              "kevmap://map/offline/index.html?view=0.5,100,11&site=-0.9492,100.3543");
}

TEST(MapAddress, OfflineMapWithItsHazardLayer) {
    EXPECT_EQ(offlineMapAddress({-6.5, 107}, 10, std::nullopt, "PGA"),
              "kevmap://map/offline/index.html?view=-6.5,107,10&hazard=PGA");
}

TEST(MapAddress, ViewNoticesOfTheOfflineMap) {
    // The fields are latitude, longitude, zoom and layer. The last comma counts: "8," has an empty
    // layer and is accepted, while "10" with no comma after it is refused.
    const std::pair<const char*, std::optional<OfflineView>> cases[] = {
        {"kev:view -6.5,107.25,10,PGA", OfflineView{{-6.5, 107.25}, 10, "PGA"}},
        {"kev:view -6.175,106.8167,8,", OfflineView{{-6.175, 106.8167}, 8, ""}},
        {"kev:view 0,0,0,S1", OfflineView{{0, 0}, 0, "S1"}},
        {"kev:view -6.5,107,10", std::nullopt},           // no layer field
        {"kev:view -6.5,107,10,PGA,x", std::nullopt},     // one field too many
        {"kev:view -6.5,107,10.5,PGA", std::nullopt},     // zoom not whole
        {"kev:view -6.5,107,31,PGA", std::nullopt},       // zoom out of range
        {"kev:view -91,107,10,PGA", std::nullopt},        // beyond the pole
        {"kev:view -6.5,181,10,PGA", std::nullopt},       // beyond the date line
        {"kev:view -6.5,107,10,P&x=1", std::nullopt},     // layer not a plain name
        {"kev:view -6.5,107,10,ABCDEFGHI", std::nullopt}, // layer name too long
        {"kev:view a,107,10,PGA", std::nullopt},
        {"kev:update-commands", std::nullopt},
    };
    for (const auto& [notice, view] : cases)
        EXPECT_EQ(readViewNotice(notice), view) << notice;
}

TEST(MapPicking, GetIdValueIgnoresAsciiCaseAndTakesTheLastMatch) {
    // LngValue occurs twice in different case, so the later 106.2 must win over 106.1.
    const std::vector<PageInput> inputs = {
        {"latvalue", "-6.1"}, {"LngValue", "106.1"}, {"other", "x"}, {"LNGVALUE", "106.2"}};
    EXPECT_EQ(GetIdValue(inputs, "LatValue"), "-6.1");
    EXPECT_EQ(GetIdValue(inputs, "LngValue"), "106.2");
    // An absent input and an empty one both give "", so a caller cannot tell them apart.
    EXPECT_EQ(GetIdValue(inputs, "missing"), "");
    EXPECT_EQ(GetIdValue({}, "LatValue"), "");
    EXPECT_EQ(GetIdValue({{"L\xC4tValue", "1"}}, "LatValue"), ""); // only ASCII letters fold
}

TEST(MapPicking, WritesOnlyANewCompletePoint) {
    const std::vector<PageInput> picked = {{"LatValue", "-6.914744"}, {"LngValue", "107.609810"}};
    // After the page's inputs come the present latitude and longitude boxes. They are compared as
    // text with the picked values.
    const auto point = pickedPoint(picked, "-6.1750", "106.8167");
    ASSERT_TRUE(point);
    EXPECT_EQ(point->lat, "-6.914744");
    EXPECT_EQ(point->lng, "107.609810");
    EXPECT_FALSE(pickedPoint(picked, "-6.914744", "107.609810")); // already in the boxes
    EXPECT_TRUE(pickedPoint(picked, "-6.914744", "107.6"));       // one box edited by hand
    // An empty latitude, an absent longitude and no inputs at all each count as an incomplete
    // point.
    EXPECT_FALSE(pickedPoint({{"LatValue", ""}, {"LngValue", "107"}}, "", ""));
    EXPECT_FALSE(pickedPoint({{"LatValue", "-6"}}, "", ""));
    EXPECT_FALSE(pickedPoint({}, "", ""));
}

TEST(MapPicking, APlacePickedCarriesItsListIndexOnlyWhenItIsOneOfTheList) {
    // A list of the user's entry and three places.
    constexpr std::size_t kPlaces = 4;
    // The longitude box already matches the page, so latBox alone decides whether the point is
    // new.
    const auto placeOf = [](std::string_view placeValue, std::string_view latBox) {
        const auto point = pickedPoint({{"LatValue", "-0.9492"},
                                        {"LngValue", "100.3543"},
                                        {"PlaceValue", std::string(placeValue)}},
                                       latBox, "100.3543", kPlaces);
        // -1 marks no point at all, which differs from 0, a point that belongs to no listed place.
        return point ? point->place : -1;
    };
    // With four entries, 2 and 3 are places, 0 is the user's entry and 4 is one past the end.
    // Signs, blanks, decimals and a number too large for a 32-bit int all fall back to 0.
    const std::pair<const char*, int> cases[] = {
        {"2", 2},  {"3", 3},   {"", 0},   {"0", 0},  {"4", 0},           {"-2", 0},
        {"+2", 0}, {"2.0", 0}, {" 2", 0}, {"2x", 0}, {"99999999999", 0},
    };
    for (const auto& [placeValue, place] : cases)
        EXPECT_EQ(placeOf(placeValue, "-6.1750"), place) << placeValue;
    // A place is taken even where its point is already in the boxes: its name goes with it.
    EXPECT_EQ(placeOf("2", "-0.9492"), 2);
    // Any other point already in the boxes changes nothing.
    EXPECT_EQ(placeOf("", "-0.9492"), -1);
    // An index outside the list counts as no place, so the unchanged point is dropped as it is
    // with an empty value.
    EXPECT_EQ(placeOf("7", "-0.9492"), -1);
}

TEST(MapPage, OneLineOfPrintableAsciiWithTheHiddenInputs) {
    // The range 32 to 126 leaves out line breaks, which is what keeps the page on one line.
    for (char c : HTMLStr)
        ASSERT_TRUE(c >= 32 && c < 127) << "character " << static_cast<int>(c);
    for (const char* part :
         {"<input type=\"hidden\" id=\"LatValue\" />", "<input type=\"hidden\" id=\"LngValue\" />",
          "id=\"map_canvas\"", "/maps/api/js?sensor=true", "/mapfiles/kml/paddle/",
          "onload=\"initialize()\"", "kev:update-commands"})
        EXPECT_NE(HTMLStr.find(part), std::string_view::npos) << part;
    EXPECT_EQ(HTMLStr.find("<!DOCTYPE"), std::string_view::npos);
}

TEST(MapPage, TheKeyCanOnlyBeAQueryValue) {
    // An empty key adds nothing, not even an empty key parameter.
    EXPECT_EQ(mapPageHtml(""), HTMLStr);
    std::string page = mapPageHtml("AIza-x_1.~\"></script><script>alert(1)//&y=z");
    // Letters, digits and - _ . ~ stay as they are. The quote becomes %22, the angle brackets %3C
    // and %3E and the ampersand %26, so the key can end neither the attribute nor the parameter.
    const std::string inserted =
        "&key=AIza-x_1.~%22%3E%3C%2Fscript%3E%3Cscript%3Ealert%281%29%2F%2F%26y%3Dz";
    const auto at = page.find("/maps/api/js?sensor=true" + inserted + "\"");
    ASSERT_NE(at, std::string::npos) << page;
    // Nothing else of the page changes.
    page.erase(at + std::string("/maps/api/js?sensor=true").size(), inserted.size());
    EXPECT_EQ(page, HTMLStr);
}

TEST(PlaceListExport, LineLayout) {
    // The index takes 3 columns, the name 20 and each coordinate 12 with six decimals. Longer
    // texts widen the line instead of being cut, as 1234 does. Semicolons separate like commas,
    // empty fields are skipped, and a field that is not a number becomes 0.
    const std::pair<const char*, const char*> cases[] = {
        {"1,Jakarta,106.8167,-6.175", "   '  1,Jakarta             ,  106.816700,   -6.175000',"},
        {"", "   '  0,                    ,    0.000000,    0.000000',"},
        {"5,,Bogor;106.8;-6.6", "   '  5,Bogor               ,  106.800000,   -6.600000',"},
        {"7,Kota: note,1,2", "   '  7,Kota                ,    0.000000,    0.000000',"},
        {"12,Tanjung 'Pinang',104.4583,0.9167",
         "   ' 12,Tanjung 'Pinang'    ,  104.458300,    0.916700',"},
        {"1234,A name that is longer than twenty,1,2",
         "   '1234,A name that is longer than twenty,    1.000000,    2.000000',"},
        {"id,nama,bujur,lintang", "   '  0,nama                ,    0.000000,    0.000000',"},
        // Control characters in a name would break or hide in the fixed layout.
        {"2,Tab\tEsc\x1b\x7f,1,2", "   '  2,Tab Esc             ,    1.000000,    2.000000',"},
    };
    for (const auto& [line, expected] : cases)
        EXPECT_EQ(exportPlaceLine(line), expected) << line;
}

TEST(PlaceListExport, Files) {
    test::TempDir dir;
    const auto input = dir / kExportInputName;
    const auto output = dir / kExportOutputName;
    std::string error;

    // A missing input leaves an existing output as it was.
    test::writeFile(output, "earlier");
    EXPECT_EQ(exportPlaceList(input, output, error), WriteStatus::Refused);
    // The reason given is the system's own text for a missing file.
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
    EXPECT_EQ(test::readFile(output), "earlier");

    // The input mixes CRLF, a bare LF and a last line with no ending. Each becomes a CRLF line,
    // and the blank line becomes a row of zeros instead of being dropped.
    test::writeFile(input, "1,Jakarta,106.8167,-6.175\r\n\n2,Bandung,107.6,-6.9");
    ASSERT_EQ(exportPlaceList(input, output, error), WriteStatus::Written) << error;
    EXPECT_EQ(test::readFile(output),
              "   '  1,Jakarta             ,  106.816700,   -6.175000',\r\n"
              "   '  0,                    ,    0.000000,    0.000000',\r\n"
              "   '  2,Bandung             ,  107.600000,   -6.900000',\r\n");
    // A second run replaces the first one's output.
    test::writeFile(input, "3,Bogor,106.8,-6.6\n");
    ASSERT_EQ(exportPlaceList(input, output, error), WriteStatus::Written);
    EXPECT_EQ(test::readFile(output),
              "   '  3,Bogor               ,  106.800000,   -6.600000',\r\n");
}

} // namespace
} // namespace kev
