// The panel types: what each hands to the renderer, the zoom slider's zones,
// track and knob (also without a track or a range), the scale bar's size,
// the text line's length, the bookmark pointer's direction, and the buttons'
// state and taps.
#include "ui/panels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/gdi/afxgdi.h"
#include "platform/text/wstr.h"
#include "render/screen_transform.h"
#include "testkit/engine_fakes.h"
#include "ui/button_panel.h"
#include "ui/tests/ui_fixture.h"

namespace {

using ui_fixture::RecordingHost;
using ui_fixture::RecordingRenderer;

// A receiver with a fix and a status set by the test.
class StatusGps : public GpsReceiverBase {
 public:
  int HasFix() override { return hasFix; }
  const GpsFix* GetFix() override { return &fix; }
  // Returning null stands for a receiver without status data, which makes the gauge refuse to
  // draw.
  const GpsStatus* GetStatus() override { return withStatus ? &status : nullptr; }
  int hasFix = 1;
  GpsFix fix{};
  GpsStatus status{};
  bool withStatus = true;
};

// Gives every panel test a fresh engine with fake parts, a settable GPS receiver, a memory dc, and
// a renderer and host that record what they are asked to do. The checks then compare those records
// instead of pixels.
class PanelTypes : public ::testing::Test {
 protected:
  PanelTypes() {
    engine_fakes::ResetFakes();
    engine_ = std::make_unique<MapEngine>(engine_fakes::FakeFactories());
    auto gps = std::make_unique<StatusGps>();
    // The engine takes ownership on the next line, so the plain pointer is fetched first. It stays
    // valid as long as the engine keeps this receiver.
    gps_ = gps.get();
    engine_->Gps = std::move(gps);
    dc_.CreateCompatibleDC(nullptr);
  }
  // The screen values are set through a free function and outlive the fixture; without this, the
  // density chosen by the scale bar test would carry over into later tests.
  ~PanelTypes() override { SetScreenCaps(0, 0); }

  std::unique_ptr<MapEngine> engine_;
  StatusGps* gps_ = nullptr;
  RecordingRenderer renderer_;
  RecordingHost host_;
  CDC dc_;
};

// ---------------------------------------------------------------------------
// Defaults

TEST_F(PanelTypes, EachTypeStartsWithItsDefaultsAt96Dpi) {
  // A COLORREF has blue in the high byte and red in the low one, so 0x0000FF is red and 0xFF0000
  // blue.
  struct Case {
    int type;
    int x1, y1, dx, dy, show, alpha, bound, cross;
    COLORREF c1, c2;
  } cases[] = {
      {kPanelGpsGauge, 2, 199, 80, 14, 1, 200, 1, 1, 0x0000FF, 0xFF0000},
      {kPanelZoomSlider, 199, 6, 25, 180, 1, 200, 1, 1, 0x101020, 0x0000FF},
      {kPanelScaleBar, 186, 195, 38, 19, 1, 255, 1, 1, 0x0000FF, 0x000000},
      {kPanelTextLine, 0, 216, 240, 19, 1, 200, 1, 1, 0xC4C4C4, 0x0000FF},
      {kPanelArrow, 3, 2, 80, 80, 0, 200, 1, 0, 0x0000C4, 0x0000C4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    std::unique_ptr<ScreenPanelBase> p = MakeScreenPanel(c.type);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Type, c.type);
    EXPECT_EQ(p->Index, 0);
    EXPECT_EQ(p->Move, 0);
    EXPECT_EQ(p->X1, c.x1);
    EXPECT_EQ(p->Y1, c.y1);
    EXPECT_EQ(p->DX, c.dx);
    EXPECT_EQ(p->DY, c.dy);
    EXPECT_EQ(p->Show, c.show);
    EXPECT_EQ(p->Alpha, c.alpha);
    EXPECT_EQ(p->Bound, c.bound);
    EXPECT_EQ(p->Cross, c.cross);
    EXPECT_EQ(p->Color1, c.c1);
    EXPECT_EQ(p->Color2, c.c2);
    EXPECT_EQ(p->Color3, 0xFFFFFFu);
  }
  // The factory makes neither buttons nor guides and says so with null, which a caller must
  // expect; the button is therefore built directly.
  EXPECT_EQ(MakeScreenPanel(kPanelButton), nullptr);
  EXPECT_EQ(MakeScreenPanel(kPanelGuide), nullptr);
  ButtonPanel button;
  EXPECT_EQ(button.Type, kPanelButton);
  EXPECT_EQ(button.DX, 32);
  EXPECT_EQ(button.Alpha, 128);
  EXPECT_EQ(button.Color1, 0xC4C4C4u);
  EXPECT_EQ(button.ImageIndex, -1);
}

// ---------------------------------------------------------------------------
// GPS gauge, scale bar, text line

TEST_F(PanelTypes, TheGaugeShowsTheSatellitesInViewAndWithSignal) {
  GpsGaugePanel gauge;
  EXPECT_EQ(gauge.Draw(&dc_, &renderer_, 0, 0, 0, 0, 1.0, nullptr), -1) << "no engine";
  gauge.Engine = engine_.get();
  gps_->status.SatellitesInView = 9;
  gps_->status.SatellitesWithSignal = 5;
  // Alpha serves as a grey shade here, and 300 doesn't fit into a byte: it must end as FFFFFF
  // instead of wrapping.
  gauge.Alpha = 300;  // a shade beyond the range is white
  ASSERT_EQ(gauge.Draw(&dc_, &renderer_, 0, 0, 0, 0, 1.0, nullptr), 0);
  gps_->withStatus = false;
  EXPECT_EQ(gauge.Draw(&dc_, &renderer_, 0, 0, 0, 0, 1.0, nullptr), -1);
  // Three draws, one record: the calls without engine or status returned -1 before they reached
  // the renderer.
  ASSERT_EQ(renderer_.calls.size(), 1u);
  // The box is given by its corners: 2 + 80 = 82 and 199 + 14 = 213.
  EXPECT_EQ(renderer_.calls[0], "level 9 5 12 2,199-82,213 FFFFFF/0000FF/FF0000 1");
}

TEST_F(PanelTypes, TheScaleBarTakesItsSizeFromTheScreensMillimetres) {
  engine_->Config.ScaleNumber = 5000;
  ScaleBarPanel bar;
  bar.Engine = engine_.get();
  // The bar comes out 10 mm wide and 5 mm high. At 96 dpi 10 / 0.2646 gives 38 pixels and 5 /
  // 0.2646 gives 19; at 50 dpi the height would be 10 and is raised to 18. At 1:5000, 10 mm are 50
  // m, times the zoom: 100 m at 2.0 and 25 m at 0.5.
  struct Case {
    int dpi;
    double zoom;
    int dx, dy;
    double metres;
  } cases[] = {
      {96, 2.0, 38, 19, 100.0},    // 0.2646 mm a pixel
      {254, 2.0, 100, 50, 100.0},  // 10 pixels a millimetre
      {50, 0.5, 20, 18, 25.0},     // never lower than 18
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi);
    // Must come before Draw, which computes the size anew and writes it into DX and DY.
    SetScreenCaps(c.dpi, c.dpi);
    renderer_.calls.clear();
    ASSERT_EQ(bar.Draw(nullptr, &renderer_, 0, 0, 0, 0, c.zoom, nullptr), 0);
    EXPECT_EQ(bar.DX, c.dx);
    EXPECT_EQ(bar.DY, c.dy);
    EXPECT_NEAR(renderer_.metres, c.metres, 1e-9);
    EXPECT_EQ(renderer_.calls[0], "scale 186,195-" + std::to_string(186 + c.dx) + "," + std::to_string(195 + c.dy) +
                                      " FFFFFF/000000/0000FF 1 1");
  }
}

TEST_F(PanelTypes, TheTextLineKeeps254Characters) {
  TextLinePanel line;
  const std::u16string long300(300, u'ж');
  ASSERT_EQ(line.SetText(long300.c_str()), 0);
  EXPECT_EQ(std::u16string(line.Text), std::u16string(254, u'ж'));
  // Null is accepted and empties the line.
  line.SetText(nullptr);
  EXPECT_EQ(line.Text[0], 0);
  line.SetText(u"Речная улица");
  EXPECT_EQ(line.DrawLine(nullptr, &renderer_), -1);
  EXPECT_EQ(line.DrawLine(&dc_, nullptr), -1);
  ASSERT_EQ(line.Draw(&dc_, &renderer_, 0, 0, 0, 0, 1.0, nullptr), 0);
  EXPECT_EQ(renderer_.calls[0], "text \"Речная улица\" 0,216-240,235 C4C4C4/0000FF 1 (no face)");
}

// ---------------------------------------------------------------------------
// Bookmark pointer

TEST(PointerAngle, CountsCounterClockwiseFromEastInWholeDegrees) {
  struct Case {
    double dx, dy;
    int angle;
  } cases[] = {
      {1, 0, 0},    {0, 1, 90},    {-1, 0, 180}, {0, -1, 270},     {1, 1, 45},
      {-1, 1, 135}, {-1, -1, 225}, {1, -1, 315}, {1, -1e-12, 359}, {0, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(PointerAngle(c.dx, c.dy), c.angle) << c.dx << " " << c.dy;
}

TEST_F(PanelTypes, ThePointerShowsDirectionAndDistanceFromTheFix) {
  engine_->Config.ScaleFactor = 2.0f;  // metres a world unit
  // The pointer needs a loaded road graph as well as a fix; the end of this test takes each away
  // in turn.
  engine_->Routes->LoadGraph(u"cdf.grf");
  lstrcpynW(engine_->Texts.Bookmark, u" Закладка", 80);
  // The fix is in metres and the targets in world units, so with a factor of 2 the fix lies at
  // 1000, 1000.
  gps_->fix.x = 2000.0;
  gps_->fix.y = 2000.0;
  ArrowPanel arrow;
  arrow.Engine = engine_.get();
  struct Case {
    const char* name;
    std::int32_t x, y;  // target, world units
    int angle, distance;
  } cases[] = {
      {"straight north", 1000, 1100, 90, 200}, {"straight south", 1000, 900, 270, 200}, {"east", 1100, 1000, 0, 200},
      {"north-west", 950, 1050, 135, 141},     {"within 10 m", 1004, 1003, -1, 10},     {"no target", 0, 1100, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    arrow.Target.x = c.x;
    arrow.Target.y = c.y;
    renderer_.calls.clear();
    ASSERT_EQ(arrow.Draw(&dc_, &renderer_, 0, 0, 0, 0, 1.0, nullptr), 0);
    // Alpha 200 appears as the grey C8C8C8, since 200 is 0xC8.
    EXPECT_EQ(renderer_.calls[0], "bookmark \" Закладка\" " + std::to_string(c.angle) + " " +
                                      std::to_string(c.distance) + " 3,2-83,82 C8C8C8/0000C4/0000C4 1 0");
  }

  // Heading up: the direction on the turned screen (east drawn downwards).
  RotatedTransform turned;
  // A quarter turn: what lies east appears below the fix, so the angle becomes 270 while the
  // distance stays at 200 m.
  turned.XOffset = turned.YOffset = 0.0;
  turned.YScale = -1.0;
  turned.Cos = 0.0;
  turned.Sin = 1.0;
  arrow.Target.x = 1100;
  arrow.Target.y = 1000;
  renderer_.calls.clear();
  arrow.Draw(&dc_, &renderer_, 0, 0, 0, 0, 1.0, &turned);
  // A search limited to position 0 tests for a prefix, which leaves the box and colours out of the
  // comparison.
  EXPECT_EQ(renderer_.calls[0].rfind("bookmark \" Закладка\" 270 200 ", 0), 0u);

  // Neither direction nor distance without a fix or without the road graph.
  gps_->hasFix = 0;
  renderer_.calls.clear();
  arrow.Draw(&dc_, &renderer_, 0, 0, 0, 0, 1.0, nullptr);
  EXPECT_EQ(renderer_.calls[0].rfind("bookmark \" Закладка\" -1 -1 ", 0), 0u);
  // The fix is put back before the graph goes, so the second check fails to get a direction for
  // the missing graph alone.
  gps_->hasFix = 1;
  engine_->Routes->UnloadGraph();
  renderer_.calls.clear();
  arrow.Draw(&dc_, &renderer_, 0, 0, 0, 0, 1.0, nullptr);
  EXPECT_EQ(renderer_.calls[0].rfind("bookmark \" Закладка\" -1 -1 ", 0), 0u);
}

// ---------------------------------------------------------------------------
// Zoom slider

class Slider : public PanelTypes {
 protected:
  // The base fixture is built first and destroyed last, so the engine and host given to the slider
  // outlive it.
  Slider() {
    slider_.Engine = engine_.get();
    slider_.SetHost(&host_);
    slider_.Y1 = 100;  // DY 180, cap 27, knob 64, track 116
  }
  ZoomSliderPanel slider_;
};

TEST_F(Slider, ZonesHalveAndDoubleAndTheTrackSetsItsZoom) {
  EXPECT_EQ(slider_.CapHeight(), 27);
  EXPECT_EQ(slider_.TrackLength(), 116);
  struct Case {
    const char* name;
    int dx, dy;  // from the panel's corner
    double zoom;
    // Rows 0 to 26 halve the zoom and rows from 154 on double it; the rows between belong to the
    // track. The track is logarithmic, so its middle stands for the geometric mean of the limits
    // 0.5 and 64, about 5.66. At a limit the zone sets nothing and asks for no redraw. The right
    // edge, column 25, still belongs to the panel.
    double set;  // 0: nothing set
  } cases[] = {
      {"top zone", 5, 10, 4.0, 2.0},
      {"top zone at the lower limit", 5, 10, 0.5, 0},
      {"top zone's last row", 5, 26, 4.0, 2.0},
      {"bottom zone", 5, 170, 4.0, 8.0},
      {"bottom zone's first row", 5, 154, 4.0, 8.0},
      {"bottom zone at the fit zoom", 5, 170, 64.0, 0},
      {"the track's middle", 5, 90, 4.0, std::sqrt(0.5 * 64.0)},
      {"left of the panel", -1, 90, 4.0, 0},
      {"right edge", 25, 90, 4.0, std::sqrt(0.5 * 64.0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host_.zoom = c.zoom;
    host_.zooms.clear();
    host_.redraws = 0;
    // The tap returns 0 whether or not it did something, so its effect is read from the host.
    EXPECT_EQ(slider_.OnTap(&dc_, slider_.X1 + c.dx, slider_.Y1 + c.dy), 0);
    if (c.set == 0) {
      EXPECT_TRUE(host_.zooms.empty());
      EXPECT_EQ(host_.redraws, 0);
    } else {
      ASSERT_EQ(host_.zooms.size(), 1u);
      EXPECT_NEAR(host_.zooms[0], c.set, 1e-9);
      EXPECT_EQ(host_.redraws, 1);
    }
  }
  // Without dc nothing happens.
  host_.zooms.clear();
  slider_.OnTap(nullptr, slider_.X1 + 5, slider_.Y1 + 10);
  EXPECT_TRUE(host_.zooms.empty());
}

TEST_F(Slider, PositionToScaleStaysWithinTheLimits) {
  EXPECT_NEAR(slider_.PositionToScale(slider_.Y1 + 90), std::sqrt(32.0), 1e-9);
  // Rows far off the track are held at the limits, 0.5 above and 64 below.
  EXPECT_DOUBLE_EQ(slider_.PositionToScale(slider_.Y1 - 500), 0.5);
  EXPECT_DOUBLE_EQ(slider_.PositionToScale(slider_.Y1 + 5000), 64.0);
  // A tap on the track's far end may leave the range a little; SetZoom
  // limits it.
  host_.zoom = 4.0;
  slider_.OnTap(&dc_, slider_.X1 + 5, slider_.Y1 + 153);
  ASSERT_EQ(host_.zooms.size(), 1u);
  // The slider hands the host the value as computed, so a host must apply its own limit.
  EXPECT_GT(host_.zooms[0], 64.0);
  // A lower limit at or below 0.001 counts as 0.001.
  host_.low = 0.0;
  // A limit of 0 has no logarithm, hence the small floor.
  EXPECT_DOUBLE_EQ(slider_.PositionToScale(slider_.Y1 - 500), 0.001);
  // With no host to ask for limits the answer is a plain 1.0.
  ZoomSliderPanel alone;
  EXPECT_EQ(alone.PositionToScale(50), 1.0);
}

TEST_F(Slider, TheKnobIsDraggedWithinItsEnlargedBox) {
  renderer_.SetKnob(206, 150, 218, 160);
  host_.zoom = 4.0;
  // Drawing has to come before the pen events, because the slider learns the knob's box from the
  // renderer.
  ASSERT_EQ(slider_.Draw(&dc_, &renderer_, 0, 0, 0, 0, 4.0, nullptr), 0);
  EXPECT_EQ(renderer_.calls[0], "slider 15 199,100-224,280 C8C8C8/101020/0000FF/0000FF/0000FF 1");
  // The renderer gets zooms as logarithms, which makes equal steps on the track equal factors of
  // zoom.
  EXPECT_DOUBLE_EQ(renderer_.slider.value, std::log(4.0));
  // Half the knob's width and 8/10 of its height around it take the pen.
  EXPECT_EQ(slider_.OnPenDown(199, 150), 0);
  EXPECT_EQ(slider_.OnPenDown(200, 141), 0);
  EXPECT_EQ(slider_.OnPenDown(200, 142), 1);
  EXPECT_EQ(slider_.IsDragging(), 1);
  // Dragging starts from the knob's middle, (150 + 160) / 2, not from the pen's row 142.
  EXPECT_EQ(slider_.Position, 155);
  slider_.OnPenMove(210, 190);
  EXPECT_EQ(slider_.Position, 190);
  EXPECT_EQ(host_.redraws, 1);
  // While dragged, the slider shows the zoom its knob stands for.
  slider_.Draw(&dc_, &renderer_, 0, 0, 0, 0, 4.0, nullptr);
  // Draw was still passed 4.0; during the drag the slider takes the zoom from its position
  // instead.
  EXPECT_DOUBLE_EQ(renderer_.slider.value, std::log(slider_.PositionToScale(190)));
  ASSERT_EQ(slider_.OnPenUp(210, 190), 0);
  EXPECT_EQ(slider_.IsDragging(), 0);
  // Moving the pen only redraws; the one zoom set comes from lifting it. Row 190 is 90 below the
  // top, the middle of the track, hence the square root of 32.
  ASSERT_EQ(host_.zooms.size(), 1u);
  EXPECT_DOUBLE_EQ(host_.zooms[0], std::sqrt(32.0));
}

// A panel too low for a track, and limits of no range, draw and tap without
// dividing by zero; the zones still work.
TEST_F(Slider, NoTrackAndNoRangeAreHarmless) {
  struct Case {
    const char* name;
    int dy;
    double low, fit;
  } cases[] = {
      {"height 0", 0, 0.5, 64.0},
      {"height 5", 5, 0.5, 64.0},
      {"negative height", -40, 0.5, 64.0},
      {"no range", 180, 2.0, 2.0},
      {"fit below the limit", 180, 2.0, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    slider_.DY = c.dy;
    host_.low = c.low;
    host_.fit = c.fit;
    host_.zoom = 2.0;
    host_.zooms.clear();
    renderer_.calls.clear();
    ASSERT_EQ(slider_.Draw(&dc_, &renderer_, 0, 0, 0, 0, 2.0, nullptr), 0);
    // Logarithms and divisions by the range or the track length could give infinity or NaN here,
    // so all three values are checked.
    EXPECT_TRUE(std::isfinite(renderer_.slider.low) && std::isfinite(renderer_.slider.high) &&
                std::isfinite(renderer_.slider.value));
    const double z = slider_.PositionToScale(slider_.Y1 + 2);
    EXPECT_TRUE(std::isfinite(z));
    EXPECT_GE(z, c.low);
    // The steps sweep from above the panel to below it, crossing both zones and the track where
    // there is one.
    for (int y = -2; y <= 200; y += 3) slider_.OnTap(&dc_, slider_.X1 + 3, slider_.Y1 + y);
    for (double set : host_.zooms) EXPECT_TRUE(std::isfinite(set) && set > 0) << set;
    if (c.dy < 10) {
      // With less than 10 pixels of height there must be no knob to catch the pen.
      EXPECT_EQ(slider_.OnPenDown(slider_.X1 + 3, slider_.Y1 + 2), 0);
    }
  }
}

// ---------------------------------------------------------------------------
// Buttons

TEST_F(PanelTypes, AButtonIsDrawnDarkenedWhileTheViewReportsItsActionOff) {
  ButtonPanel button;
  button.Val = 27;
  button.X1 = 47;
  button.Y1 = 8;
  EXPECT_EQ(button.Draw(&dc_, &renderer_, 0, 0, 0, 0, 1.0, nullptr), -1) << "no engine";
  button.Engine = engine_.get();
  button.SetHost(&host_);
  host_.stateAction = 27;
  struct Case {
    int state;     // -1: the view does not answer
    int stat;      // before
    int expected;  // after
  } cases[] = {{1, 1, 0}, {0, 0, 1}, {-1, 1, 1}, {-1, 0, 0}};
  for (const Case& c : cases) {
    // With -1 the host's action no longer matches the button's 27, which is how the test makes the
    // view stay silent.
    host_.stateAction = c.state < 0 ? -1 : 27;
    host_.stateActive = c.state;
    button.Stat = c.stat;
    renderer_.calls.clear();
    ASSERT_EQ(button.Draw(&dc_, &renderer_, 0, 0, 0, 0, 1.0, nullptr), 0);
    EXPECT_EQ(button.Stat, c.expected) << c.state << " " << c.stat;
    EXPECT_EQ(renderer_.calls[0], "button 27 " + std::to_string(c.expected) + " 47,8-79,40 160");
  }
}

TEST_F(PanelTypes, ATappedButtonRunsItsActionFromItself) {
  ButtonPanel button;
  button.Val = 30;
  // The parts are supplied one after the other, and each tap before the last still lacks one:
  // first engine and host, then the host, then the dc.
  button.OnTap(&dc_, 0, 0);
  button.Engine = engine_.get();
  button.OnTap(&dc_, 0, 0);
  button.SetHost(&host_);
  button.OnTap(nullptr, 0, 0);
  EXPECT_TRUE(host_.actions.empty()) << "needs engine, host and dc";
  button.OnTap(&dc_, 0, 0);
  ASSERT_EQ(host_.actions.size(), 1u);
  EXPECT_EQ(host_.actions[0], 30);
  // The host also gets the button itself as the origin, not just the action number.
  EXPECT_EQ(host_.origins[0], &button);
}

TEST_F(PanelTypes, TheArrayKeepsItsEntriesButtonsThatDrawThemselves) {
  ButtonPanelArray array;
  ButtonPanelBase plain;
  plain.Val = 1;
  plain.Engine = engine_.get();
  // A value of the source that must not be copied: the entry keeps the percentage of the screen it
  // belongs to.
  plain.PercentX = 50;
  ASSERT_EQ(array.Add(plain), 0);
  ButtonPanelBase* entry = array.At(0);
  EXPECT_EQ(entry->PercentX, GetScreenPercentX()) << "the entry's own screen";
  entry->SetHost(&host_);
  // The source was a plain base object, yet the entry draws as a button, because copying fields
  // leaves the entry's own kind in place.
  EXPECT_EQ(entry->Draw(&dc_, &renderer_, 0, 0, 0, 0, 1.0, nullptr), 0);
  ASSERT_EQ(renderer_.calls.size(), 1u);
  EXPECT_EQ(renderer_.calls[0], "button 1 0 0,0-32,32 160");
}

}  // namespace
