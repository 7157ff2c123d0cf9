// The settings dialogs of routing and traffic: the route net's widths and
// colours copied by name and refused out of range, Cancel after a chosen
// colour, the jam kind from and to its two boxes, and the port dialog's
// entries, marks and kept values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/resstring.h"
#include "platform/fw/combo_box.h"
#include "platform/wm/ctl_combobox.h"
#include "res/strings_routing.h"
#include "routing/dialogs/route_display_dialogs.h"
#include "routing/dialogs/tests/route_dialogs_test_util.h"

using namespace rdtest;

namespace {

// Runs the settings dialogs without a user. A test fills a dialog object, registers a callback
// with On for the dialog's template id and calls DoModal, which runs the callback against the open
// controls. The callback reads and changes the controls, and the button id it returns ends the
// run. The test then reads the dialog's fields, so values are followed both into the controls and
// back out. On has to come before DoModal, and the colour or font answers must be in Chosen()
// before the button that asks for them is pressed.
class DisplayDialogsTest : public RouteDialogTest {};

// The four colours are 1 to 4 and the four widths 5 to 8, so two fields copied crosswise show up
// as a wrong number. Signs and arrows both start at 0; ticking only the arrows box later tells
// those two apart.
RouteNetStyle DistinctStyle() {
  RouteNetStyle s;
  s.EdgeColour = 0x000001;
  s.JammedColour = 0x000002;
  s.SelectedColour = 0x000003;
  s.RouteColour = 0x000004;
  s.EdgeWidth = 5;
  s.JammedWidth = 6;
  s.SelectedWidth = 7;
  s.RouteWidth = 8;
  s.ShowMarkSigns = 0;
  s.ShowMarkNames = 1;
  s.ShowArrows = 0;
  return s;
}

TEST_F(DisplayDialogsTest, RouteNetShowsTheStyleByName) {
  DlgRouteNet dialog;
  dialog.LoadFrom(DistinctStyle());
  On(DlgRouteNet::kTemplateId, [&](CDialog* d) {
    auto* net = static_cast<DlgRouteNet*>(d);
    EXPECT_EQ(TextOf(d, DlgRouteNet::kEdgeWidthId), u"5");
    EXPECT_EQ(TextOf(d, DlgRouteNet::kJammedWidthId), u"6");
    EXPECT_EQ(TextOf(d, DlgRouteNet::kSelectedWidthId), u"7");
    EXPECT_EQ(TextOf(d, DlgRouteNet::kRouteWidthId), u"8");
    // Swatches are reached by index, not by name: 2 has to be the selected colour and 3 the route
    // colour. A changed array order would show 4 here instead of 3.
    EXPECT_EQ(net->Swatches[2].GetColour(), 0x000003u);
    EXPECT_EQ(net->Swatches[3].GetColour(), 0x000004u);
    EXPECT_FALSE(Checked(d, DlgRouteNet::kSignsId));
    EXPECT_TRUE(Checked(d, DlgRouteNet::kNamesId));
    EXPECT_FALSE(Checked(d, DlgRouteNet::kArrowsId));
    // The selected edge's width, then the route's colour.
    SetText(d, DlgRouteNet::kSelectedWidthId, u"12");
    Chosen().colours = {0x00ABCDEF};
    d->PressButton(DlgRouteNet::kRouteColourId);
    // BM_SETCHECK changes the box without a click notification, so ShowArrows can become 1 only if
    // OK reads the state of the box.
    SendDlgItemMessageW(d->m_hWnd, DlgRouteNet::kArrowsId, BM_SETCHECK, 1, 0);
    return IDOK;
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  RouteNetStyle out;
  dialog.StoreTo(&out);
  // The expected style is the starting one plus the three edits: selected width 7 to 12, route
  // colour 4 to 0x00ABCDEF, arrows 0 to 1. Comparing the untouched fields as well catches an edit
  // that lands in a neighbouring field.
  RouteNetStyle expected = DistinctStyle();
  expected.SelectedWidth = 12;
  expected.RouteColour = 0x00ABCDEF;
  expected.ShowArrows = 1;
  EXPECT_EQ(out.EdgeWidth, expected.EdgeWidth);
  EXPECT_EQ(out.JammedWidth, expected.JammedWidth);
  EXPECT_EQ(out.SelectedWidth, expected.SelectedWidth);
  EXPECT_EQ(out.RouteWidth, expected.RouteWidth);
  EXPECT_EQ(out.EdgeColour, expected.EdgeColour);
  EXPECT_EQ(out.JammedColour, expected.JammedColour);
  EXPECT_EQ(out.SelectedColour, expected.SelectedColour);
  EXPECT_EQ(out.RouteColour, expected.RouteColour);
  EXPECT_EQ(out.ShowMarkSigns, 0);
  EXPECT_EQ(out.ShowMarkNames, 1);
  EXPECT_EQ(out.ShowArrows, 1);
  // A single entry means the colour chooser ran once, and its value that it opened on the route's
  // current colour.
  EXPECT_EQ(Chosen().colourStarts, std::vector<COLORREF>{0x000004});
}

TEST_F(DisplayDialogsTest, RouteNetCancelAfterAColourAndAFontChangesNothing) {
  DlgRouteNet dialog;
  dialog.LoadFrom(DistinctStyle());
  dialog.LabelColour = 0x111111;
  dialog.LabelFont.lfHeight = 90;
  LOGFONTW chosenFont{};
  chosenFont.lfHeight = 140;
  Chosen().font = chosenFont;
  On(DlgRouteNet::kTemplateId, [&](CDialog* d) {
    Chosen().colours = {0x00222222};
    d->PressButton(DlgRouteNet::kLabelColourId);
    d->PressButton(DlgRouteNet::kFontId);
    SetText(d, DlgRouteNet::kEdgeWidthId, u"9");
    return IDCANCEL;
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // The font chooser did run, so the height of 90 below was kept because of Cancel and not because
  // the button did nothing.
  EXPECT_EQ(Chosen().fontRuns, 1);
  EXPECT_EQ(dialog.LabelColour, 0x111111u);
  EXPECT_EQ(dialog.LabelFont.lfHeight, 90);
  EXPECT_EQ(dialog.EdgeWidth, 5);
  // The same with OK takes both.
  On(DlgRouteNet::kTemplateId, [&](CDialog* d) {
    Chosen().colours = {0x00222222};
    d->PressButton(DlgRouteNet::kLabelColourId);
    d->PressButton(DlgRouteNet::kFontId);
    return IDOK;
  });
  DlgRouteNet again;
  again.LabelColour = 0x111111;
  EXPECT_EQ(again.DoModal(), IDOK);
  EXPECT_EQ(again.LabelColour, 0x222222u);
  EXPECT_EQ(again.LabelFont.lfHeight, 140);
}

TEST_F(DisplayDialogsTest, OutOfRangeNumbersAreRefusedAndTheDialogStaysOpen) {
  struct Case {
    const char* name;
    UINT templateId;
    int edit;
    const char16_t* bad;
    const char16_t* good;
  };
  // The rows sit on both sides of each limit: a width refuses 0 and 33 but takes 1 and 32, the jam
  // thickness refuses 17 but takes 16, and the minutes refuse 0 and 1441 but take 1 and 1440. Text
  // that is no number is refused in the same way.
  const Case cases[] = {
      {"route width 0", DlgRouteNet::kTemplateId, DlgRouteNet::kRouteWidthId, u"0", u"32"},
      {"edge width 33", DlgRouteNet::kTemplateId, DlgRouteNet::kEdgeWidthId, u"33", u"1"},
      {"width no number", DlgRouteNet::kTemplateId, DlgRouteNet::kJammedWidthId, u"x", u"4"},
      {"thickness 17", DlgJamDisplay::kTemplateId, DlgJamDisplay::kWidthId, u"17", u"16"},
      {"minutes 1441", DlgJamDisplay::kTemplateId, DlgJamDisplay::kMinutesId, u"1441", u"1440"},
      {"minutes 0", DlgJamDisplay::kTemplateId, DlgJamDisplay::kMinutesId, u"0", u"1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The driver's list of message boxes grows across the rows, so each row compares with the
    // count before its own run and expects exactly one more.
    const std::size_t boxes = driver.MessageBoxes().size();
    bool stayed = false;
    On(c.templateId, [&](CDialog* d) {
      SetText(d, c.edit, c.bad);
      d->PressButton(IDOK);
      // Read between the refused OK and the corrected text, since the returned IDOK closes the
      // dialog afterwards and IsEnded could no longer tell the two apart.
      stayed = !d->IsEnded();
      SetText(d, c.edit, c.good);
      return IDOK;
    });
    DlgRouteNet net;
    DlgJamDisplay jams;
    // Both numbers start in range, so a refusal can come only from the edit that the row changes.
    jams.Width = 3;
    jams.Minutes = 30;
    // The cast gives both branches the common type CDialog&; two different dialog classes could
    // not otherwise meet in one conditional expression.
    CDialog& dialog = c.templateId == DlgRouteNet::kTemplateId ? static_cast<CDialog&>(net) : jams;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(driver.MessageBoxes().size(), boxes + 1);
    const std::u16string good = c.good;
    // The accepted texts are plain digits, so narrowing each char16_t to char loses nothing.
    const int value = std::stoi(std::string(good.begin(), good.end()));
    if (c.templateId == DlgRouteNet::kTemplateId) {
      // SelectedWidth is left out because no row edits it.
      const int widths[] = {net.EdgeWidth, net.JammedWidth, net.RouteWidth};
      EXPECT_NE(std::find(std::begin(widths), std::end(widths), value), std::end(widths));
    } else {
      EXPECT_TRUE(jams.Width == value || jams.Minutes == value);
    }
  }
}

TEST_F(DisplayDialogsTest, JamKindFromAndToTheDirectionBoxes) {
  struct Case {
    int kind;
    bool inbound, outbound;
  };
  // Kinds outside 0..3 show their two low bits.
  const Case shown[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, true, true},
                        {5, true, false},  {6, false, true}};
  for (const Case& c : shown) {
    SCOPED_TRACE(c.kind);
    DlgJamDisplay dialog;
    dialog.Kind = c.kind;
    dialog.Width = 3;
    dialog.Minutes = 180;
    On(DlgJamDisplay::kTemplateId, [&](CDialog* d) {
      EXPECT_EQ(Checked(d, DlgJamDisplay::kInboundId), c.inbound);
      EXPECT_EQ(Checked(d, DlgJamDisplay::kOutboundId), c.outbound);
      return IDOK;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // OK rebuilds the kind from the two boxes alone, so higher bits are dropped even when nothing
    // was touched: 5 comes back as 1 and 6 as 2.
    EXPECT_EQ(dialog.Kind, c.kind & 3);
  }
  // Kind 3 left with only "Из центра" ticked: 2; the other values read back.
  DlgJamDisplay dialog;
  dialog.Kind = 3;
  dialog.UseJams = 0;
  dialog.CongestionColour = 0x0000FF;
  dialog.JamColour = 0x00007F;
  dialog.Width = 3;
  dialog.Minutes = 180;
  On(DlgJamDisplay::kTemplateId, [&](CDialog* d) {
    EXPECT_EQ(TextOf(d, DlgJamDisplay::kWidthId), u"3");
    EXPECT_EQ(TextOf(d, DlgJamDisplay::kMinutesId), u"180");
    // Kind 3 opened with both boxes ticked, so this click clears inbound and leaves only bit 1.
    // The next click works the other way, turning UseJams from 0 to 1.
    Click(d, DlgJamDisplay::kInboundId);
    Click(d, DlgJamDisplay::kUseId);
    SetText(d, DlgJamDisplay::kMinutesId, u"30");
    Chosen().colours = {0x00123456};
    d->PressButton(DlgJamDisplay::kJamId);
    return IDOK;
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.Kind, 2);
  EXPECT_EQ(dialog.UseJams, 1);
  EXPECT_EQ(dialog.Minutes, 30);
  EXPECT_EQ(dialog.CongestionColour, 0x0000FFu);
  EXPECT_EQ(dialog.JamColour, 0x123456u);
}

// CB_GETLBTEXT is not told the size of the buffer, so an entry has to fit in 128 characters with
// its terminator.
std::vector<std::u16string> ComboLines(CWnd* dialog, int id) {
  std::vector<std::u16string> lines;
  HWND combo = GetDlgItem(dialog->m_hWnd, id);
  const int n = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    WCHAR text[128] = {};
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    lines.push_back(text);
  }
  return lines;
}
// Returns -1, the value of CB_ERR, when no line is selected.
int ComboSelection(CWnd* dialog, int id) {
  return static_cast<int>(SendMessageW(GetDlgItem(dialog->m_hWnd, id), CB_GETCURSEL, 0, 0));
}

TEST_F(DisplayDialogsTest, PortEntriesTellWhatTheGpsHolds) {
  DlgDevicePort dialog;
  dialog.Settings.SetDefaults();
  dialog.Settings.switchedOn = 1;
  // Port 5 carries no mark, so the selection is checked apart from the marked ports 2, 3 and 7.
  // The rate 4801 is one that the list does not hold.
  dialog.Settings.portNumber = 5;
  dialog.Settings.baudRate = 4801;
  dialog.PortMarks[2] = DlgDevicePort::kChosenByGps;
  dialog.PortMarks[3] = DlgDevicePort::kUsedByGps;
  dialog.PortMarks[7] = 1;
  ResString chosen, used, busy;
  chosen.Load(txt::kPortChosenByGps);
  used.Load(txt::kPortUsedByGps);
  busy.Load(txt::kPortInUse);
  On(DlgDevicePort::kTemplateId, [&](CDialog* d) {
    const std::vector<std::u16string> ports = ComboLines(d, DlgDevicePort::kPortId);
    EXPECT_EQ(ports.size(), 10u);
    for (int n = 0; n < static_cast<int>(ports.size()); ++n) {
      // One digit is enough because the ports run from 0 to 9. Port 7, for example, must read
      // "COM7:" followed at once by the busy text.
      std::u16string expected = u"COM" + std::u16string(1, static_cast<char16_t>(u'0' + n)) + u":";
      if (n == 2) expected += chosen.GetText();
      if (n == 3) expected += used.GetText();
      if (n == 7) expected += busy.GetText();
      EXPECT_EQ(ports[static_cast<std::size_t>(n)], expected);
    }
    EXPECT_EQ(ComboSelection(d, DlgDevicePort::kPortId), 5);
    EXPECT_EQ(ComboLines(d, DlgDevicePort::kRateId).size(), std::size(DlgDevicePort::kRates));
    // A rate not in the list selects nothing.
    EXPECT_EQ(ComboSelection(d, DlgDevicePort::kRateId), -1);
    EXPECT_TRUE(Checked(d, DlgDevicePort::kOnId));
    SendMessageW(GetDlgItem(d->m_hWnd, DlgDevicePort::kPortId), CB_SETCURSEL, 2, 0);
    SendDlgItemMessageW(d->m_hWnd, DlgDevicePort::kOnId, BM_SETCHECK, 0, 0);
    return IDOK;
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.Settings.portNumber, 2);
  // With no rate selected, OK has to keep the old rate; the -1 must not be used as an index into
  // the rates.
  EXPECT_EQ(dialog.Settings.baudRate, 4801);
  EXPECT_EQ(dialog.Settings.switchedOn, 0);
  EXPECT_EQ(dialog.Settings.dataBits, 8);
}

TEST_F(DisplayDialogsTest, PortRateFromTheListAndCancel) {
  DlgDevicePort dialog;
  dialog.Settings.SetDefaults();
  dialog.Settings.baudRate = 9600;
  On(DlgDevicePort::kTemplateId, [&](CDialog* d) {
    const int sel = ComboSelection(d, DlgDevicePort::kRateId);
    EXPECT_EQ(ComboLines(d, DlgDevicePort::kRateId)[static_cast<std::size_t>(sel)], u"9600");
    // The entry after 9600 is 14400, so the result below depends on the order of the rate list.
    SendMessageW(GetDlgItem(d->m_hWnd, DlgDevicePort::kRateId), CB_SETCURSEL, static_cast<WPARAM>(sel + 1), 0);
    return IDOK;
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.Settings.baudRate, 14400);
  On(DlgDevicePort::kTemplateId, [&](CDialog* d) {
    SendMessageW(GetDlgItem(d->m_hWnd, DlgDevicePort::kRateId), CB_SETCURSEL, 0, 0);
    return IDCANCEL;
  });
  DlgDevicePort cancelled;
  cancelled.Settings = dialog.Settings;
  EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
  EXPECT_EQ(cancelled.Settings.baudRate, 14400);
}

}  // namespace
