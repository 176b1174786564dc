bundle_step(art CONTENT art fonts data)
