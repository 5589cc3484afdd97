// The board page's HTML. Names are put in with textContent, never as markup. "Watch" and "Race" open the
// browser build at /?watch=ID and /?race=ID, where it fetches /v1/runs/ID/file.
#include "server/board_page.h"

namespace zintaro::server {

// Gives a pointer to a string literal, which lives as long as the program, so the caller neither
// frees it nor waits for anything to be built. The page holds no data of its own: its script
// fetches the entries from /v1/boards, with no token and therefore in the default "top" view.
// Style and script must stay inline, because the policy api.cpp sends with the page does not admit
// separate files for them.
const char* boardPage() {
    // The raw string ends only at the closing parenthesis followed by html and a quote, so the
    // page may use quotes freely. In the script, load(true) empties the list and starts at offset
    // 0, and "More" appends from where the last answer ended. A board of 60 moves the offset to
    // 25, 50 and 60, and then the button hides. A failed fetch leaves the offset alone, so the
    // next press asks for the same entries. The [hidden] style needs its !important, because
    // display: block on .more would otherwise keep the hidden button visible.
    return R"html(<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Zintaro boards</title>
<style>
  body { margin: 0; font: 16px/1.4 system-ui, sans-serif; background: #0c3d1f; color: #f4f4ee; }
  header { padding: 16px; text-align: center; }
  h1 { margin: 0 0 8px; font-size: 1.5em; }
  [hidden] { display: none !important; }
  nav { display: flex; gap: 8px; justify-content: center; }
  nav button { flex: 1; max-width: 9em; padding: 10px; font: inherit; border: 0; border-radius: 8px;
               background: #1f6b3a; color: inherit; }
  nav button[aria-pressed="true"] { background: #f4f4ee; color: #0c3d1f; font-weight: bold; }
  main { max-width: 40em; margin: 0 auto; padding: 0 8px 24px; }
  ol { list-style: none; margin: 0; padding: 0; }
  li { display: grid; grid-template-columns: 2.5em 1fr auto; gap: 2px 8px; align-items: center;
       padding: 10px 8px; border-bottom: 1px solid #1f6b3a; }
  .rank { font-weight: bold; text-align: right; }
  .name { overflow: hidden; text-overflow: ellipsis; white-space: nowrap; }
  .metres { font-weight: bold; text-align: right; }
  .when { grid-column: 2; font-size: 0.8em; opacity: 0.75; }
  .links { grid-column: 3; text-align: right; font-size: 0.9em; }
  a { color: #ffd95a; margin-left: 10px; }
  .empty, .error { text-align: center; padding: 24px; opacity: 0.85; }
  .more { display: block; margin: 16px auto; padding: 10px 20px; font: inherit; border-radius: 8px; border: 0; }
</style>
</head>
<body>
<header>
  <h1>Zintaro</h1>
  <nav>
    <button data-board="all" aria-pressed="true">All time</button>
    <button data-board="today" aria-pressed="false">Today</button>
    <button data-board="week" aria-pressed="false">This week</button>
  </nav>
</header>
<main>
  <ol id="entries"></ol>
  <p id="note" class="empty" hidden></p>
  <button id="more" class="more" hidden>More</button>
</main>
<script>
"use strict";
const pageSize = 25;
let board = "all", offset = 0;
const list = document.getElementById("entries");
const note = document.getElementById("note");
const more = document.getElementById("more");

function cell(cls, text) {
  const span = document.createElement("span");
  span.className = cls;
  span.textContent = text;
  return span;
}

function link(text, href) {
  const a = document.createElement("a");
  a.textContent = text;
  a.href = href;
  return a;
}

function row(entry) {
  const li = document.createElement("li");
  li.append(cell("rank", "#" + entry.rank), cell("name", entry.name), cell("metres", entry.metres + " m"));
  li.append(cell("when", new Date(entry.at).toLocaleString()));
  const links = cell("links", "");
  links.append(link("Watch", "/?watch=" + entry.run), link("Race", "/?race=" + entry.run));
  li.append(links);
  return li;
}

async function load(reset) {
  if (reset) { offset = 0; list.replaceChildren(); }
  note.hidden = true;
  try {
    const answer = await fetch("/v1/boards/" + board + "?limit=" + pageSize + "&offset=" + offset);
    if (!answer.ok) throw new Error((await answer.json()).error || answer.statusText);
    const data = await answer.json();
    for (const entry of data.entries) list.append(row(entry));
    offset += data.entries.length;
    more.hidden = offset >= data.size;
    if (data.size === 0) { note.textContent = "No runs on this board yet."; note.hidden = false; }
  } catch (e) {
    note.textContent = "The board cannot be read now (" + e.message + ").";
    note.hidden = false;
  }
}

for (const button of document.querySelectorAll("nav button")) {
  button.addEventListener("click", () => {
    board = button.dataset.board;
    for (const b of document.querySelectorAll("nav button")) b.setAttribute("aria-pressed", String(b === button));
    load(true);
  });
}
more.addEventListener("click", () => load(false));
load(true);
</script>
</body>
</html>
)html";
}

}  // namespace zintaro::server
