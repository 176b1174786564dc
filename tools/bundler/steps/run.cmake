# What a run loads, per empire: content/run/names.json (the table of every
# name a run looks up) + content/levels/<empire>.json -> graphics/<empire>_elements,
# graphics/<empire>_scrolling (1x and @2x) and skeletons/<armature>.xml.
# One step per empire, so that they draw in parallel.
foreach(empire china egypt india maya rome)
  bundle_step(run-${empire} CONTENT run levels)
endforeach()
