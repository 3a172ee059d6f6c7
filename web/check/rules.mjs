// The game's numbers as the built page has them (SITE/rules.js, made from
// src/core/game_numbers.h when the page is built): the checks read them from there
// instead of typing them.
import fs from "node:fs";
import path from "node:path";
import vm from "node:vm";

export function pageRules(site) {
  const file = path.join(site || ".", "rules.js");
  if (!fs.existsSync(file)) {
    throw new Error(`no ${file}: the site is made by scripts/build-web.sh`);
  }
  const context = {};
  context.globalThis = context;
  vm.runInNewContext(fs.readFileSync(file, "utf8"), context, { filename: file });
  return context.porukatonRules;
}
