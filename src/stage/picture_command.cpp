// The command "ピクチャーの表示": shows a picture of the picture database on the field, replaces the
// picture that carries the same ID, or removes pictures. Each picture has its surface and surface
// description at the same position of two lists that run parallel to the picture list.
#include <cstring>
#include <iterator>

#include "draw/dd_surfaces.h"
#include "draw/display_report.h"
#include "draw/draw_state.h"
#include "draw/global_objects.h"
#include "platform/messages.h"
#include "records/database.h"
#include "shell/globals.h"
#include "shell/guarded_access.h"
#include "shell/log.h"
#include "shell/system_ini.h"
#include "shell/system_report.h"
#include "stage/action_executors.h"
#include "stage/chara_object.h"
#include "stage/cmd_param.h"
#include "stage/command_impl.h"
#include "stage/msg_text.h"
#include "stage/stage_host.h"

namespace {

// Removes picture i with its surface and description.
void RemovePictureAt(cStageHost& scene, std::size_t i) {
  if (i < PictureSurfaces.size())
    DDRemoveSurfaceFromList(PictureSurfaces, PictureInfos,
                            &*std::next(PictureSurfaces.begin(), static_cast<std::ptrdiff_t>(i)));
  if (i < scene.lstPicture.size())
    scene.lstPicture.erase(std::next(scene.lstPicture.begin(), static_cast<std::ptrdiff_t>(i)));
}

// Pictures are scaled with a system-memory copy under DirectDraw unless the video card stretches,
// and go to system memory when little video memory is left.
int PictureInSystemMemory(int scale) {
  if (lpDTCon) return 0;
  if (scale != 100 && SystemIni.DD_VideoStretch == 0) return 1;
  int total = 0, free = 0;
  GetVideoMemoryMB(&total, &free);
  return total > 0 && free * 100 / total < 20 ? 1 : 0;
}

}  // namespace

void CmdPictureRun(cChara& chara, cEdCmd& cmd) {
  cStageHost* scene = lpPlayScene;
  if (!scene || scene->bClose) return;
  auto p = [&cmd](int i) { return ParamOr0(cmd, i); };
  if (p(0) == 0 && p(12) == 0) {
    scene->ClearPictures();
    return;
  }
  bool replace = false;
  std::size_t at = 0;
  if (p(12)) {
    std::size_t i = 0;
    for (auto it = scene->lstPicture.begin(); it != scene->lstPicture.end(); ++it, ++i) {
      if (it->bHasId && it->nPicId == p(13)) {
        replace = true;
        at = i;
        break;
      }
    }
    if (replace) RemovePictureAt(*scene, at);
    if (p(0) == 0) return;
  }
  if (Database.m_Picture.empty()) return;
  const std::int16_t number = static_cast<std::int16_t>(p(0));
  const cDbPicture& pic = VecAt(Database.m_Picture, number);

  DDSURFACEINFO info{};
  std::strncpy(info.szName, pic.strFile.c_str(), sizeof(info.szName) - 1);
  info.bColorKey = 1;
  info.nSysMem = PictureInSystemMemory(p(7));
  auto& surfaces = PictureSurfaces;
  auto& infos = PictureInfos;
  auto sit = surfaces.end();
  auto iit = infos.end();
  if (replace && at < surfaces.size()) sit = std::next(surfaces.begin(), static_cast<std::ptrdiff_t>(at));
  if (replace && at < infos.size()) iit = std::next(infos.begin(), static_cast<std::ptrdiff_t>(at));
  sit = surfaces.insert(sit, DDSURFACEDATA{});
  iit = infos.insert(iit, info);
  DDSURFACEDATA* surface = &*sit;
  const int code =
      DDCreateSurfaceFromFile(surface, info.szName, 1, DDDisplay.nBpp, info.nSysMem, info.nDTMemType, 0, 0, 0, 0, 0);
  if (!DDCheckError(code)) {
    ErrBoxPrintf("%s 読み込み失敗！", info.szName);
    LogPrintf("%s 読み込み失敗！", info.szName);
    PostErrorClose();
    // Keep the three lists parallel while the program closes.
    DDReleaseSurface(surface);
    surfaces.erase(sit);
    infos.erase(iit);
    return;
  }

  const int timer = p(14) ? 1 : p(9) * 6;
  int anchor = 0;
  if (p(1) == 1) anchor = chara.nId;
  if (p(1) == 2 && !scene->vecPlayer.empty()) anchor = scene->vecPlayer[0].nId;
  cPictureObj obj;
  obj.Setup(number, p(1), p(2), p(3), p(4), p(5), surface->nWidth, surface->nHeight, p(11), p(6), p(7), p(8), timer,
            p(10), anchor, p(12), p(13));
  if (anchor) {
    if (const cChara* o = FindObjectById(anchor)) {
      obj.dAnchorX = o->dX + (o->nHitW >> 1);
      obj.dAnchorY = o->dY + (o->nHitH >> 1);
    }
  }
  auto pit = scene->lstPicture.end();
  if (replace && at < scene->lstPicture.size())
    pit = std::next(scene->lstPicture.begin(), static_cast<std::ptrdiff_t>(at));
  const cPictureObj* shown = &*scene->lstPicture.insert(pit, obj);

  if (!p(10)) return;
  if (p(8) == 0) scene->GameWait.Set(3, 1, 0, 0);
  if (p(8) == 2) scene->GameWait.Set(3, 0, timer, 0);
  scene->RunPauseLoop();
  // Take the picture off again, wherever the wait left it (the field may have ended it itself).
  std::size_t i = 0;
  for (auto it = scene->lstPicture.begin(); it != scene->lstPicture.end(); ++it, ++i) {
    if (&*it == shown) {
      RemovePictureAt(*scene, i);
      break;
    }
  }
}

void CmdPicture(cChara& chara, cActionElem& elem) {
  if (elem.pCmd) CmdPictureRun(chara, *elem.pCmd);
}
