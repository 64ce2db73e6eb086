# The phone game service's identifiers (18 characters each) of the achievements, the time-attack
# leaderboard and the two daily-quest events. The values here are placeholders of the right length; a
# release build sets the real ones, e.g. -DORVELLO_GPG_ACH_SCHOOLBOY=....
set(orvello_gpg_ids
  ACH_NATURE_EPISODE    "ORVELLO-ACH-000001" "nature_episode"
  ACH_ANIMAL_EPISODE    "ORVELLO-ACH-000002" "animal_episode"
  ACH_MUSIC_EPISODE     "ORVELLO-ACH-000003" "music_episode"
  ACH_SPACE_EPISODE     "ORVELLO-ACH-000004" "space_episode"
  ACH_SCIENCE_EPISODE   "ORVELLO-ACH-000005" "science_episode"
  ACH_HUMAN_EPISODE     "ORVELLO-ACH-000006" "human_episode"
  ACH_FOOD_EPISODE      "ORVELLO-ACH-000007" "food_episode"
  ACH_SCHOOLBOY         "ORVELLO-ACH-000008" "schoolboy"
  ACH_STUDENT           "ORVELLO-ACH-000009" "student"
  ACH_MASTER            "ORVELLO-ACH-000010" "master"
  ACH_PROFESSOR         "ORVELLO-ACH-000011" "professor"
  ACH_POLYMATH          "ORVELLO-ACH-000012" "polymath"
  LEADERBOARD_TIMEATTACK "ORVELLO-LDB-000001" "the time-attack record"
  EVENT_WORD_COMPLETE   "ORVELLO-EVT-000001" "a completed word"
  EVENT_LEVEL_PASS      "ORVELLO-EVT-000002" "a won level")

set(ORVELLO_GPG_ID_NAMES "")
list(LENGTH orvello_gpg_ids count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 3)
  math(EXPR v "${i} + 1")
  math(EXPR d "${i} + 2")
  list(GET orvello_gpg_ids ${i} key)
  list(GET orvello_gpg_ids ${v} placeholder)
  list(GET orvello_gpg_ids ${d} what)
  set(ORVELLO_GPG_${key} "${placeholder}" CACHE STRING "Game service identifier of ${what}")
  string(LENGTH "${ORVELLO_GPG_${key}}" length)
  if(NOT length EQUAL 18)
    message(FATAL_ERROR "ORVELLO_GPG_${key} must be an 18-character identifier, not '${ORVELLO_GPG_${key}}'")
  endif()
  list(APPEND ORVELLO_GPG_ID_NAMES ORVELLO_GPG_${key})
endforeach()
