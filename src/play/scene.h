// The base of every screen of the game. A scene owns one game mode; its state handlers run one per
// frame, the first always being the fade-in and the last the fade-out.
#pragma once
#include <vector>

class cScene {
 public:
  using StateHandler = void (cScene::*)();

  cScene() = default;
  virtual ~cScene() = default;
  cScene(const cScene&) = delete;
  cScene& operator=(const cScene&) = delete;

  // The virtual operations in slot order (slot 0 is the destructor).
  virtual void Update() {}
  virtual void Init() {}
  virtual void FadeIn() {}
  virtual void FadeOut() {}

  // The state part of the front-end scenes' Update: Init on the first frame (a thrown error is
  // reported and closes the program, and the scene still goes on to state 0), then the handler of
  // the current state.
  void RunStates();

  int nState = -1;  // -1 until Init has run
  // A state no scene has: a scene that asked for the close after a failure waits in it, doing
  // nothing more (no second box) in the frames that may still run before the close comes.
  static constexpr int kAwaitingClose = 1000;
  int nSubState = 0;
  std::vector<StateHandler> StateProc;

 protected:
  // Entry 0 (fade-in) and the last entry (fade-out) reach the scene's own operations through the
  // virtual table.
  void CallFadeIn() { FadeIn(); }
  void CallFadeOut() { FadeOut(); }
};

// The scene of a game mode whose scene class the program does not have yet: each frame it draws
// a black back buffer and nothing else. Its mode stays current until the program is closed.
class cEmptyScene : public cScene {
 public:
  explicit cEmptyScene(int mode);
  void Update() override;
  void FadeIn() override;
  void FadeOut() override;
  int Mode() const { return m_nMode; }

 private:
  int m_nMode;
};
