// The picture objects of the picture command with their surfaces, and the surfaces of the message
// texts: drawn by pass, dropped when finished, cleared at every stage set-up.
#include <iterator>

#include "draw/dd_surfaces.h"
#include "draw/global_objects.h"
#include "play/play_scene.h"

void cPlayScene::DrawPictures(DDSURFACEDATA* dst, int pass, int frozen) {
  auto pic = lstPicture.begin();
  auto surf = PictureSurfaces.begin();
  auto info = PictureInfos.begin();
  while (pic != lstPicture.end()) {
    DDSURFACEDATA* sd = surf != PictureSurfaces.end() ? &*surf : nullptr;
    if (pic->nLayer == pass && pic->Draw(dst, sd, frozen) != 0) {
      pic = lstPicture.erase(pic);
      if (sd) {
        DDReleaseSurface(sd);
        surf = PictureSurfaces.erase(surf);
      }
      if (info != PictureInfos.end()) info = PictureInfos.erase(info);
      continue;
    }
    ++pic;
    if (surf != PictureSurfaces.end()) ++surf;
    if (info != PictureInfos.end()) ++info;
  }
}

void cPlayScene::ClearPictures() {
  DDReleaseSurfaceList(PictureSurfaces);
  PictureSurfaces.clear();
  PictureInfos.clear();
  lstPicture.clear();
}

void cPlayScene::ClearMsgSurfaces() {
  DDReleaseSurfaceList(Off_Msg);
  Off_Msg.clear();
  Off_MsgInfo.clear();
  // Messages still listed must not draw from the released surfaces.
  for (auto& m : lstMsgText) {
    m.lpSD = nullptr;
    m.lpSDInfo = nullptr;
  }
}
