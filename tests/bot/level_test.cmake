# The level test: the bot on every shipped level. The strong setting must win
# every level on every seed and reach three stars on at least one seed per
# level; the weak setting's win rate is reported. The sanitizer build only
# checks that the bot plays a few levels cleanly (the full run there would
# take most of an hour); scripts/level-report.sh makes the long report.
if(BA_SANITIZE)
  set(BOT_LEVEL_MODE run)
  set(BOT_LEVEL_ARGS --story 1 --level 2 --seeds 1)
else()
  set(BOT_LEVEL_MODE targets)
  set(BOT_LEVEL_ARGS --all --seeds 2 --setting both)
endif()
add_test(NAME bot_level_targets
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/check_level_targets.sh $<TARGET_FILE:bubble-ark-bot>
          ${CMAKE_CURRENT_BINARY_DIR}/level-targets ${BA_ASSETS_DIR} ${BOT_LEVEL_MODE} ${BOT_LEVEL_ARGS})
set_tests_properties(bot_level_targets PROPERTIES TIMEOUT 900 PROCESSORS 4 LABELS "bot;levels"
  ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
