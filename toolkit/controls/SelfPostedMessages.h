// TSelfPostedMessages: the messages a window posts to itself, told apart from the same numbers posted by
// anyone else; and the toolkit's own posts of its private messages, which the message gate lets through.
//
//   FMoves.Post(Handle(), kMoveMessage, direction);    // the window asks itself for a move
//   void Move(TMessage& m) { if (!FMoves.Take(m)) return; ... }  // a forgery takes nothing
//   PostPrivateMessage(Handle(), CM_RELEASE, 0);        // the gate admits it once, and nothing like it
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

// Posts private message `msg` (IsPrivateMessage) to `window` as the toolkit's own, with a token in LParam;
// PostPrivateMessageCarrying puts the token in WParam and passes `lParam`. Any thread may post; false when
// the post failed. The gate takes the posts of private numbers; a window that posts a number of its own
// (below the private range) this way takes the post in its handler with TakePrivatePost.
bool PostPrivateMessage(HWND window, UINT msg, WPARAM wParam);
bool PostPrivateMessageCarrying(HWND window, UINT msg, LPARAM lParam);
// Whether the message is one of those posts still listed; taken when it is (the gate's, once per post).
bool TakePrivatePost(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
// Drops the posts still listed for a window that goes: the system drops the messages themselves.
void ForgetPrivatePosts(HWND window);

}  // namespace tk
