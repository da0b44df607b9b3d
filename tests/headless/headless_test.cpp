/*
 * Checks the headless platform, where time is virtual and input is scheduled ahead instead of
 * coming from a user. Tests queue events with At, KeyAt, ClickAt or MouseMoveAt, move the clock
 * with WaitMessage or Sleep, and deliver what is due with ProcessMessages, or let Run do the
 * looping. Results are read from handlers, control state and the log behind CallsOf. Each test
 * builds its own HeadlessApp, so clock and log start fresh.
 */
#include "platform/headless/headless.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/headless/headless_controls.h"

namespace {

using platform::headless::HeadlessApp;

TEST(HeadlessClock, MovesOnlyWhileWaitingSleepingOrPassing) {
  HeadlessApp app;
  app.ProcessMessages();
  EXPECT_EQ(app.NowMs(), 0);
  app.WaitMessage(120);
  EXPECT_EQ(app.NowMs(), 120);
  app.Sleep(30);
  EXPECT_EQ(app.NowMs(), 150);
  // Passes cost nothing until this is set; the one pass that follows takes the clock from 150 to
  // 155.
  app.SetMessagePassCost(5);
  app.ProcessMessages();
  EXPECT_EQ(app.NowMs(), 155);
  // Now() is days since 1899-12-30; the default clock start is 2026-12-17 09:30.
  app.SetStartTime(46373.0);
  // The start time is only a base: the 155 ms that passed before it was set still count, as a
  // fraction of the 86400000 ms in a day.
  EXPECT_DOUBLE_EQ(app.Now(), 46373.0 + 155.0 / 86400000.0);
}

TEST(HeadlessClock, WaitEndsAtTheNextScheduledMessage) {
  HeadlessApp app;
  int runs = 0;
  app.At(50, [&] { ++runs; });
  app.WaitMessage(1000);
  EXPECT_EQ(app.NowMs(), 50);
  EXPECT_EQ(runs, 0);  // waiting does not run it
  app.ProcessMessages();
  EXPECT_EQ(runs, 1);
  // The pass that ran the scheduled call does not count as idle; the next one, with nothing to do,
  // does.
  EXPECT_EQ(app.IdlePasses(), 0);
  app.ProcessMessages();
  EXPECT_EQ(app.IdlePasses(), 1);
  // An endless wait with nothing scheduled could never end, so it throws instead of hanging the
  // test.
  EXPECT_THROW(app.WaitMessage(-1), std::logic_error);
  app.Terminate();
  app.WaitMessage(-1);  // returns at once when terminated
  EXPECT_EQ(app.NowMs(), 50);
}

TEST(HeadlessInput, GoesToTheActiveWindowAndNamedControls) {
  HeadlessApp app;
  auto w = app.CreateWindow(platform::WindowKind::kScreensaver, "ss");
  auto* img = w->CreateImage("ImScreen");
  std::vector<std::string> seen;
  w->on_key_down = [&](int key, platform::ShiftState s) {
    seen.push_back("key " + std::to_string(key) + (s.shift ? " shift" : ""));
  };
  w->on_mouse_move = [&](platform::ShiftState, int x, int y) {
    seen.push_back("win " + std::to_string(x) + "," + std::to_string(y));
  };
  img->on_mouse_move = [&](platform::Control& c, platform::ShiftState, int x, int y) {
    seen.push_back(c.Name() + " " + std::to_string(x) + "," + std::to_string(y));
  };
  app.KeyAt(10, 'A');  // before Show: no active window, dropped
  app.ProcessMessages();
  // The wait ends at 10, when the key is due, so the next pass delivers it while no window is
  // active.
  app.WaitMessage(100);
  app.ProcessMessages();
  w->Show();
  app.KeyAt(200, platform::key::kShift, {.shift = true});
  app.MouseMoveAt(300, 3, 4);
  app.MouseMoveAt(300, 5, 6, "ImScreen");
  // Waits stop at 200 and then at 300, not after the full 1000 ms. Both moves due at 300 are
  // delivered by the pass in the last round, before the condition is checked again, and in the
  // order they were scheduled.
  while (app.NowMs() < 300) {
    app.WaitMessage(1000);
    app.ProcessMessages();
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"key 16 shift", "win 3,4", "ImScreen 5,6"}));
  EXPECT_EQ(app.CallsOf("input_dropped").size(), 1u);
}

TEST(HeadlessControls, ClicksToggleCheckBoxesAndHiddenPanelsSwallowInput) {
  HeadlessApp app;
  auto w = app.CreateWindow(platform::WindowKind::kSettings, "ee");
  auto* panel = w->CreatePanel("PaTools");
  auto* box = w->CreateCheckBox("CheTurbo", panel);
  auto* ok = w->CreateButton("BuOK");
  ok->SetDefault(true);
  int clicks = 0;
  bool checked_at_click = false;
  // Reads the state inside the handler to show that the box toggles before on_click runs.
  box->on_click = [&](platform::Control&) { checked_at_click = box->Checked(); };
  ok->on_click = [&](platform::Control&) { ++clicks; };
  w->SetClientSize(200, 100);
  w->Show();
  // (1024 - 200) / 2 = 412 and (768 - 100) / 2 = 334.
  EXPECT_EQ(w->GetBounds(), (platform::Bounds{412, 334, 200, 100}));  // centred on 1024 x 768
  app.ClickAt(0, "CheTurbo");
  // Return names no control; it reaches BuOK as the default button and counts as its click.
  app.KeyAt(0, platform::key::kReturn);
  app.ProcessMessages();
  EXPECT_TRUE(box->Checked());
  EXPECT_TRUE(checked_at_click);
  EXPECT_EQ(clicks, 1);
  // The box itself stays visible, only its parent is hidden. A click that got through would
  // uncheck it, so still being checked proves the click was swallowed.
  panel->SetVisible(false);
  app.ClickAt(0, "CheTurbo");
  app.ProcessMessages();
  EXPECT_TRUE(box->Checked());
  EXPECT_EQ(app.Get<platform::CheckBox>("CheTurbo"), box);
  EXPECT_EQ(app.Find("nothing"), nullptr);
}

TEST(HeadlessControls, RightAlignedAutoSizeLabelKeepsItsRightEdge) {
  HeadlessApp app;
  auto w = app.CreateWindow(platform::WindowKind::kScreensaver, "ss");
  auto* l = w->CreateLabel("LaSekunden");
  l->SetFont({"MS Sans Serif", 27, true, 0xFFFFFF});
  l->SetAlignment(platform::Alignment::kRight);
  l->SetBounds({982, 734, 32, 29});
  l->SetText("5");
  // The right edge is 982 + 32 = 1014. One character is 16 wide at this font, so left becomes 998;
  // three take 48 and move it to 966.
  EXPECT_EQ(l->GetBounds(), (platform::Bounds{998, 734, 16, 29}));
  l->SetText("123");
  EXPECT_EQ(l->GetBounds(), (platform::Bounds{966, 734, 48, 29}));
  // Code points, not bytes: "ä" is one character.
  EXPECT_EQ(HeadlessApp::Measure({"MS Sans Serif", 11, false, 0}, "Zähne").width, 5 * 6);
}

TEST(HeadlessTimers, TickInVirtualTimeWhileTheLoopWaits) {
  HeadlessApp app;
  auto w = app.CreateWindow(platform::WindowKind::kSettings, "ee");
  auto* t = w->CreateTimer("TimerAnimation");
  t->SetInterval(150);
  std::vector<std::int64_t> ticks;
  t->on_timer = [&] {
    ticks.push_back(app.NowMs());
    // Run returns only after Terminate, so the third tick has to end the loop.
    if (ticks.size() == 3) app.Terminate();
  };
  w->Show();
  app.Run();
  EXPECT_EQ(ticks, (std::vector<std::int64_t>{150, 300, 450}));
  EXPECT_EQ(app.FindTimer("TimerAnimation"), t);
  // Destroying the window takes its timer and its name out of the lookups; `t` must not be used
  // after this.
  w.reset();
  EXPECT_EQ(app.FindTimer("TimerAnimation"), nullptr);
  EXPECT_EQ(app.FindWindow("ee"), nullptr);
}

TEST(HeadlessSystem, RecordsCallsAndCopiesTheScreen) {
  HeadlessApp app(8, 4);
  canvas::Bitmap shot(8, 4, 0x123456);
  app.SetScreenPicture(shot);
  canvas::Bitmap out(8, 4);
  EXPECT_TRUE(app.CopyScreen({0, 0, 8, 4}, out));
  EXPECT_EQ(out, shot);
  app.SetCopyScreenFails(true);
  // A failed copy must leave the target as it was, hence the comparison with a fresh bitmap.
  canvas::Bitmap untouched(8, 4);
  EXPECT_FALSE(app.CopyScreen({0, 0, 8, 4}, untouched));
  EXPECT_EQ(untouched, canvas::Bitmap(8, 4));
  app.Sleep(10);
  app.Beep(300, 1000);
  app.MonitorLowPower();
  ASSERT_EQ(app.CallsOf("beep").size(), 1u);
  EXPECT_EQ(app.CallsOf("beep")[0].detail, "300,1000");
  ASSERT_EQ(app.CallsOf("monitor_low_power").size(), 1u);
  // Calls are stamped with virtual time. The 10 comes from Sleep alone, so Beep does not move the
  // clock.
  EXPECT_EQ(app.CallsOf("monitor_low_power")[0].at_ms, 10);
}

TEST(HeadlessControls, ImagesPresentTheirDirtyRectangle) {
  HeadlessApp app;
  auto w = app.CreateWindow(platform::WindowKind::kScreensaver, "ss");
  // The cast is needed for Presents and LastPresented, which the test reads from the headless
  // class.
  auto* img = static_cast<platform::headless::HeadlessImage*>(w->CreateImage("ImScreen"));
  EXPECT_EQ(img->Picture().Width(), 105);
  w->Show();
  app.ProcessMessages();
  EXPECT_EQ(img->Presents(), 1);  // the new picture
  img->Canvas().SetBrushColour(0);
  img->Canvas().FillRect({2, 3, 10, 20});
  // Repaint presents at once, without a message pass, and only the area drawn since the last
  // present.
  img->Repaint();
  EXPECT_EQ(img->Presents(), 2);
  EXPECT_EQ(img->LastPresented(), (canvas::Rect{2, 3, 10, 20}));
  app.ProcessMessages();  // nothing new to show
  EXPECT_EQ(img->Presents(), 2);
}

}  // namespace
