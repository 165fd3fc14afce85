// TSelfPostedMessages: the messages a window posts to itself, told apart from the same numbers posted by
// anyone else.
//
//   FMoves.Post(Handle(), kMoveMessage, direction);    // the window asks itself for a move
//   void Move(TMessage& m) { if (!FMoves.Take(m)) return; ... }  // a forgery takes nothing
#pragma once

#include <vector>

#include "toolkit/controls/Messages.h"

namespace tk {

// Any process can post any number to a window, and a posted message does not say who posted it. Each post
// here carries in LParam a token this process drew at random and counts on from, and stays listed until it
// comes back: a message is the window's own only while its number, WParam and token are listed.
class TSelfPostedMessages {
 public:
  // Posts `msg` with `wParam` to `window`; false when the post failed (nothing is listed then).
  bool Post(HWND window, UINT msg, WPARAM wParam);
  // Whether `message` is one of the posts still listed; a post is taken once.
  bool Take(const TMessage& message);

 private:
  struct TPost {
    UINT Msg;
    WPARAM WParam;
    LPARAM Token;
  };
  std::vector<TPost> FPending;
};

}  // namespace tk
