#include "records/stage_loader.h"

#include <atomic>
#include <cstring>
#include <memory>

#include "platform/messages.h"
#include "platform/thread_queue.h"
#include "platform/window.h"
#include "records/stage.h"
#include "shell/game_threads.h"
#include "shell/globals.h"
#include "shell/log.h"
#include "shell/path_helpers.h"

namespace {

// What the loader thread works on: it reads into a stage of its own, so the loaded stage only
// ever changes to a completely read one. The thread holds a share of the job: when the program
// closes and the thread is let go of while it still reads, the job outlives the caller.
struct cLoadJob {
  std::string path;
  std::unique_ptr<cStage> stage;
  std::atomic<int> ok{0};
  std::atomic<bool> done{false};
};

unsigned LoadThreadProc(void* arg) {
  std::unique_ptr<std::shared_ptr<cLoadJob>> share(static_cast<std::shared_ptr<cLoadJob>*>(arg));
  cLoadJob& job = **share;
  if (job.stage->Load(job.path.c_str())) job.ok = 1;
  job.done = true;
  return 0;
}

std::string& LastTried() {
  static std::string name;
  return name;
}

}  // namespace

const std::string& StageFileLastTried() { return LastTried(); }

int CheckStageTrailer(const char* name) {
  cDataFile* f = OpenDataFile(name);
  if (!f) return 1;
  bool broken = false;
  if (static_cast<unsigned>(nLoadVersion) >= 174) {
    const std::string& data = f->Data();
    // The version word and the end code must both be there; a shorter file cannot be a stage.
    std::int32_t code = 0;
    if (data.size() < 8) {
      broken = true;
    } else {
      std::memcpy(&code, data.data() + data.size() - 4, 4);
      broken = code != STAGE_END_CODE;
    }
  }
  CloseDataFile(f);
  if (!broken) return 1;
  ErrBoxPrintf("ステージファイル %s が破損しています！", name);
  PostErrorClose();
  return 0;
}

int LoadStageForPlay(const std::string& name, int bFindNumbered, cStage* out) {
  // A reader let go of by an earlier close runs until it sees the cancel: it must be gone before
  // any file is opened here (they share the reading state) and before the cancel is taken back.
  thLoad.WaitLetGo();
  LoadedStage.bFindNumbered = bFindNumbered;
  std::string path = name;
  LastTried() = name;
  if (bFindNumbered) {
    std::string found;
    if (!FindNumberedFileStr(found, name, "stg4")) return 0;
    path = found;
  }
  MakeRelativePathStr(path);
  LoadedStage.strFileName = path;
  LastTried() = path;
  if (!CheckStageTrailer(path.c_str())) return 0;

  LoadedStage.bLoadOk = 0;
  auto job = std::make_shared<cLoadJob>();
  job->path = path;
  job->stage = std::make_unique<cStage>();
  bStageReadCancel = false;
  auto* share = new std::shared_ptr<cLoadJob>(job);
  if (!thLoad.Start(LoadThreadProc, share)) {
    delete share;
    ReportPrintf("スレッドの作成に失敗しました！");
    ErrBoxPrintf("ステージファイル %s の読み込みに失敗しました！", path.c_str());
    return 0;
  }
  // Keep this thread's messages flowing while the file is read; nothing here touches stage data.
  // The queue is looked at before the reader, so a quit already waiting ends the load however
  // quickly the file is read.
  for (;;) {
    plat::MSG msg;
    // Start-up loads a stage named on the command line on the main thread, whose window messages
    // (activation among them) must still reach the window. A close (the reader's own, for a broken
    // file, or one asked for before the load) stays in the queue, in its place, until the read has
    // ended: handled now, it would destroy the window under the start-up, and whether it came
    // before the reader ended would decide the outcome.
    const bool got = plat::PeekMessageA(&msg, nullptr, 0, plat::WM_CLOSE - 1, plat::PM_REMOVE) ||
                     plat::PeekMessageA(&msg, nullptr, plat::WM_CLOSE + 1, ~0u, plat::PM_REMOVE);
    if (got) {
      if (msg.message == plat::WM_QUIT) {
        LogPuts("msg.message == WM_QUIT");
        bStageReadCancel = true;  // the reader stops between two elements
        thLoad.WaitEnd();
        bStageReadCancel = false;
        // The program is ending: the loop that runs this thread must see the quit too.
        plat::PostQuitMessage(static_cast<int>(msg.wParam));
        return 0;
      }
      if (msg.hwnd) plat::DispatchMessageA(&msg);
    }
    if (!thLoad.IsRunning()) break;
    // Sleeps until a message comes, or briefly to look at the reader again; spinning here would
    // take the processor from the reader on a loaded machine.
    if (!got) plat::WaitMessageTimeout(1);
  }
  thLoad.WaitEnd();
  // Closing ended the load (the main window's close handling cancels it and ends the thread, or
  // lets go of a thread that does not end): nothing to report, and LoadedStage stays as it was.
  if (!job->done || (!job->ok && plat::IsClosing())) return 0;

  if (job->ok) {
    job->stage->strFileName = LoadedStage.strFileName;
    job->stage->bFindNumbered = LoadedStage.bFindNumbered;
    LoadedStage = std::move(*job->stage);
    LoadedStage.bLoadOk = 1;
  }
  if (!LoadedStage.bLoadOk) {
    ErrBoxPrintf("ステージファイル %s の読み込みに失敗しました！", LoadedStage.strFileName.c_str());
    return 0;
  }
  if (!LoadedStage.HasProtagonist()) {
    ErrBoxPrintf("主人公が配置されていないのでプレイできません！");
    PostErrorClose();
    return 0;
  }
  if (out) {
    out->CopySettingsFrom(LoadedStage);
    out->vecPlacedBlock.clear();
    out->vecPlacedChara.clear();
    out->vecPlacedItem.clear();
    out->vecPaletteBlock.clear();
    out->vecPaletteChara.clear();
    out->vecPaletteItem.clear();
  }
  return 1;
}
