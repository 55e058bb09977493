// The browser's GPU process over idle play, for comparing two builds of the
// page by hand (the test command does not run it): serves DIR, opens level 1,
// waits for play, and prints the GPU process's CPU seconds over SECONDS.
//   node gpu_idle.js DIR [SECONDS] [--chromium PATH]
'use strict';
const { chromium } = require('playwright-core');
const { serve } = require('./static_server');
const { gpuMark, gpuProcessTicks } = require('./gpu_process');

async function main() {
  const dir = process.argv[2];
  const seconds = Number(process.argv[3] || 10);
  const ci = process.argv.indexOf('--chromium');
  const exe = ci > 0 ? process.argv[ci + 1] : '/usr/bin/chromium';
  const server = await serve(dir, {});
  const mark = gpuMark();
  const browser = await chromium.launch({ executablePath: exe, headless: true,
    args: [mark, '--enable-unsafe-swiftshader', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--no-first-run'] });
  const page = await (await browser.newContext({ viewport: { width: 540, height: 960 } })).newPage();
  await page.goto(`${server.url}?scene=game&story=1&level=1&audio=0`);
  await page.waitForFunction(() => window.Module && Module.baEvents && Module.baEvents.some((e) => e.code === 4),
    null, { timeout: 60000 });
  await page.waitForTimeout(5000);
  const t0 = gpuProcessTicks(mark);
  await page.waitForTimeout(seconds * 1000);
  const t1 = gpuProcessTicks(mark);
  console.log(`gpu process CPU over ${seconds} s of idle play: ${((t1 - t0) / 100).toFixed(2)} s`);
  await browser.close();
  await server.close();
}
main().catch((e) => { console.log(e.stack || e); process.exit(1); });
